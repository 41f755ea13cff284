#pragma once

#include "engine/Event.h"
#include "foundation/SoundKey.h"
#include "ui/IStartable.h"
#include "ui/ViewKey.h"

namespace engine {
class Button;
}

namespace qb {

// A button that plays its sound at full volume on every click.
class SoundButton final : public engine::Component {
public:
    // Scene setting.
    SoundKey _soundToPlay { SoundKey::Click };

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { _click.Reset(); }

private:
    engine::Button* _button { nullptr };
    engine::Subscription _click;
};

// A button that opens a screen by key, remembered in the navigation history.
class ViewButton final : public IStartable {
public:
    // Scene setting; Unassigned opens nothing.
    ViewKey viewKey { ViewKey::Unassigned };

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _click.Reset(); }

private:
    engine::Button* _button { nullptr };
    engine::Subscription _click;
};

}
