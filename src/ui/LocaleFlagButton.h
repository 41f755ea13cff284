#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "ui/IStartable.h"

#include <string>

namespace engine {
class Button;
class Image;
}

namespace qb {

// A flag that selects its language when tapped; drawn opaque while its language is the
// current one, in its disabled colour otherwise. Needs an Image and a Button on its object.
class LocaleFlagButton final : public IStartable {
public:
    // The language this flag stands for.
    std::string language { "English" };

    void SetDisabledColor(const engine::Color& color) { _disabledColor = color; }

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override { Refresh(); }
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    void Refresh();

    engine::Color _disabledColor { 1, 1, 1, 0.5f };
    engine::Handle<engine::Image> _image;
    engine::Handle<engine::Button> _button;
    engine::SubscriptionSet _subscriptions;
};

// Groups the flag buttons in the scene.
class FlagLocaleSelector final : public IStartable {
protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override {}
    void WhenDisabled() override {}
};

}
