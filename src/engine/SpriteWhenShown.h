#pragma once

#include "engine/Component.h"
#include "engine/Sprite.h"

#include <functional>
#include <memory>

namespace engine {

// Gives its object's sprite renderer or image its picture the first time the object is
// shown, so that a screen built at start-up holds no pixels until a player opens it.
class SpriteWhenShown final : public Component {
public:
    using Maker = std::function<std::shared_ptr<const Sprite>()>;

    // Sets up the object to draw its picture when first shown; at once when it already shows.
    static void Attach(GameObject* object, Maker make);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void MakeNow();

    Maker _make;
    bool _shown { false };
    bool _started { false };
};

}
