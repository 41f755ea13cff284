/*
 * Declares the VIP bar component and the function that builds it with its track, fill and text.
 */
#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "ui/IStartable.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}

namespace qb {

// The player's progress through the current VIP level, "MAX" at the top of the ladder.
class LobbyVipBar final : public IStartable {
public:
    // Seconds the fill takes to reach a new width, however far it has to go.
    static constexpr float FillSeconds = 1;
    static constexpr const char* MaxText = "MAX";

    engine::Handle<engine::RectTransform> fill;
    engine::Handle<engine::Text> textProgress;
    // Width of the fill at full progress; BuildLobbyVipBar replaces the default with the track's
    // inner width.
    float _maxFillWidth { 100 };

    void UpdateVipLevel();

protected:
    void WhenAwake() override {}
    void WhenStarted() override;
    void WhenAddedToScene() override { UpdateVipLevel(); }
    void WhenEnabled() override;
    void WhenDisabled() override { _onVipLevel.Reset(); }

private:
    float _fillHeight { 0 };
    engine::Subscription _onVipLevel;
};

// Adds the bar under parent and returns the component, with its fill, text and full width already
// set.
LobbyVipBar* BuildLobbyVipBar(engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);

}
