#pragma once

#include "engine/Math.h"
#include "ui/IStartable.h"

namespace engine {
class Image;
class RectTransform;
}

namespace qb {

// The circular reveal: a full-screen overlay whose hole grows from the centre, then the
// overlay goes away. Inactive except while the reveal plays.
class FullScreenCutoutAnimation final : public IStartable {
public:
    static constexpr engine::Vector2 GrownCircle { 2400, 2400 };

    // Scene settings.
    engine::Image* background { nullptr };
    engine::RectTransform* circle { nullptr };
    float showDuration { 0.75f };

    // Returns at once.
    void Show();
    void Hide();

protected:
    void WhenAwake() override { Owner()->SetActive(false); }
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override {}
    void WhenDisabled() override {}
};

}
