#pragma once

#include "engine/Event.h"
#include "engine/Task.h"
#include "ui/View.h"

#include <cstdint>

namespace engine {
class Button;
class GameObject;
}

namespace qb {

class IncreasingText;
class ViewAnimation;

// Links a guest account to the social network or, on iOS, to sign in with Apple, so the
// progress is kept beyond this device.
class SaveProgressView final : public View {
public:
    static constexpr float AdvertisedReward = 10000;
    static constexpr float RewardCountSeconds = 0.25f;

    engine::Button* buttonFacebook { nullptr };
    engine::Button* buttonApple { nullptr };
    IncreasingText* textChips { nullptr };

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void AddedToScene();
    void FacebookSessionCame();
    void SwitchAccount();
    engine::Task<> Linked(int64_t reward);
    void SetButtonsInteractable(bool interactable);

    ViewAnimation* _viewAnimation { nullptr };
    engine::SubscriptionSet _listeners;
};

SaveProgressView* BuildSaveProgressView(engine::GameObject* canvas);

}
