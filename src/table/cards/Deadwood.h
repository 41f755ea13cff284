#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "engine/WorldText.h"

#include <cstdint>

namespace engine {
class GameObject;
}

namespace qb {

// The deadwood a player would keep, as both counters show it: in MyThrow the sum after
// throwing the highest deadwood card (what decides a knock), otherwise the plain sum.
int ShownDeadwood(int sum, int highest);

// The world-space counter under the hand: the player's deadwood against the knock limit
// ("7/10"), coloured for gin, knock or neither. It slides in when the deal is complete
// and is switched off when the hand ends.
class Deadwood final : public engine::Component {
public:
    struct Colours {
        engine::Color defaultGradient { 1, 1, 1, 1 };
        engine::Color knockGradient { 1.0f, 0.78f, 0.2f, 1 };
        engine::Color ginGradient { 0.45f, 0.95f, 0.45f, 1 };
    };

    // Scene wiring, before the first frame.
    void SetLabel(engine::WorldText* label) { _labelDeadwood = label; }
    void SetPositions(engine::Vector3 hidden, engine::Vector3 shown);
    void SetColours(const Colours& colours) { _colours = colours; }
    void SetGlows(engine::GameObject* knockGlow, engine::GameObject* ginGlow);

    engine::WorldText* Label() const { return _labelDeadwood.Get(); }

protected:
    void Awake() override;
    void Start() override { Hide(); }
    void OnDestroy() override { _subscriptions.Reset(); }

private:
    void UpdateDeadwood(int sum, int highest);
    void Show();
    void Hide();
    void SwitchGlowsOff();

    engine::Handle<engine::WorldText> _labelDeadwood;
    engine::Vector3 _hiddenPosition { 0, -8, 0 };
    engine::Vector3 _shownPosition { 0, -2.3f, 0 };
    engine::Handle<engine::GameObject> knockGlow;
    engine::Handle<engine::GameObject> ginGlow;
    Colours _colours;
    int _deadwood { -1 };
    engine::Tween _slide;
    engine::SubscriptionSet _subscriptions;
};

}
