#pragma once

#include "engine/Math.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct UiDrawCommand;

// The named parameters of a renderer's or an image's look, read by the renderer when it
// draws: "_Glow" (halo strength 0..1, "_ShineGlow" is read alike), "_GlowColor",
// "_ShineLocation" (a light band's place across the picture, 0..1; drawn only inside
// that range) and "_ShineRotate" (the band's turn in degrees). Parameters that were
// never set read as 0 (colours as white).
class Material final {
public:
    // A stable number for a parameter name, as shader property ids are.
    static int PropertyToID(std::string_view name);

    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
    float GetFloat(int id) const;
    bool HasFloat(std::string_view name) const;

    void SetColor(std::string_view name, const Color& color);
    Color GetColor(std::string_view name) const;

    // Hands the glow and shine to a draw command, as the renderer draws them.
    void ApplyTo(UiDrawCommand& command) const;

    bool operator==(const Material&) const = default;

private:
    std::vector<std::pair<int, float>> _floats;
    std::vector<std::pair<int, Color>> _colors;
};

}
