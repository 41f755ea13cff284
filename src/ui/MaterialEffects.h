#pragma once

#include "engine/Ease.h"
#include "engine/Sequence.h"
#include "ui/IStartable.h"

namespace engine {
class Material;
}

namespace qb {

// Effects drawn by the object's material: a glow that swells and ebbs ("_Glow") and a
// light band that sweeps across ("_ShineLocation") or turns ("_ShineRotate"). A material
// the renderer does not read these from animates nothing visible.

// Glows from 0 to _maxGlow and back, `loops` times (-1: for ever), from each enable.
class MaterialGlow : public IStartable {
public:
    float _firstDuration { 3 };
    float _startDelay { 0 };
    int loops { -1 };
    float _maxGlow { 0.5f };
    engine::Ease _ease { engine::Ease::OutCubic };

protected:
    virtual engine::Material* TakeMaterial() = 0;
    void WhenAwake() override { _material = TakeMaterial(); }
    void WhenStarted() override { SetGlow(0); }
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override;
    void OnDestroy() override;

private:
    void SetGlow(float value);
    engine::Material* _material { nullptr };
};

// On a sprite renderer: the table's glowing buttons.
class GlowingGameButton final : public MaterialGlow {
protected:
    engine::Material* TakeMaterial() override;
};

// On a canvas image.
class GlowingImage final : public MaterialGlow {
public:
    GlowingImage()
    {
        loops = 2147483647;
        _ease = engine::Ease::OutQuint;
    }

protected:
    engine::Material* TakeMaterial() override;
};

// Sweeps its parameter from 0 to its end over _firstDuration, 1 s into a sequence that
// then pauses _repeatDelay and plays again `loops` times. Disabling pauses the sweep at 0;
// enabling starts it again from its beginning.
class SpriteShine : public IStartable {
public:
    float _firstDuration { 3 };
    float _startDelay { 0 };
    float _repeatDelay { 1 };
    int loops { -1 };
    engine::Ease _ease { engine::Ease::OutSine };

protected:
    SpriteShine(const char* property, float end) : _property(property), _end(end) {}
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override;
    void OnDestroy() override { _sequence.Kill(); }

private:
    void Set(float value);

    const char* _property;
    float _end;
    engine::Material* _material { nullptr };
    engine::Sequence _sequence {};
};

// The band crosses the table button once every 5 s with the defaults.
class ShiningGameButton final : public SpriteShine {
public:
    ShiningGameButton() : SpriteShine("_ShineLocation", 1) {}
};

// The band turns one full round (in radians) over a card.
class ShiningCardRotater final : public SpriteShine {
public:
    ShiningCardRotater() : SpriteShine("_ShineRotate", 6.2831855f) {}
};

// A canvas image's band, swept anew each time the image is added to the scene.
class ShiningImage final : public IStartable {
public:
    float _firstDuration { 2 };
    float _startDelay { 0 };
    float _repeatDelay { 1 };

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override {}
    void WhenDisabled() override;
    void OnDestroy() override { _sequence.Kill(); }

private:
    engine::Material* _material { nullptr };
    engine::Sequence _sequence {};
};

}
