#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "ui/IStartable.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Button;
class GameObject;
}

namespace qb {

// Plays every haptic the client can ask for, whatever the vibration setting, so testers
// can feel each one. Its panel shows to administrators only.
class VibrationTester final : public IStartable {
public:
    static constexpr float ConstantSeconds = 0.5f;

    engine::GameObject* display { nullptr };
    // The buttons and the operation each plays.
    std::vector<std::pair<engine::Button*, std::function<void()>>> bindings;

    static void Constant(float seconds);
    static void Failure();
    static void Success();
    static void Warning();
    static void Selection();
    static void SoftImpact();
    static void LightImpact();
    static void MediumImpact();
    static void HeavyImpact();
    static void RigidImpact();
    static void NoPreset();
    static void Emphasis();

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override { _listeners.Reset(); }

private:
    engine::SubscriptionSet _listeners;
};

// Orders the configured store product, to try a purchase from start to end; only for
// administrators, and only on a device that can pay.
class PiggyBankTestButton final : public IStartable {
public:
    engine::GameObject* display { nullptr };
    engine::Button* button { nullptr };
    std::string productId;

    void Order();

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override { _onClick.Reset(); }

private:
    engine::Subscription _onClick;
};

// The haptics panel and the purchase button, laid out in the given area of parent.
VibrationTester* BuildVibrationTester(engine::GameObject* parent, engine::Vector2 position);
PiggyBankTestButton* BuildPiggyBankTestButton(engine::GameObject* parent, engine::Vector2 position, std::string productId);

}
