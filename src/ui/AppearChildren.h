#pragma once

#include "engine/Component.h"

#include <vector>

namespace engine {
class CanvasGroup;
}

namespace qb {

// Fades its items in one after another at its start moment.
class AppearChildren final : public engine::Component {
public:
    // Scene settings.
    std::vector<engine::CanvasGroup*> _items;
    float _delay { 1 };
    float _fadeDuration { 1 };

protected:
    void Start() override;
};

}
