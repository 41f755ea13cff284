/*
 * Stores a look as short lists of id and value pairs, searched linearly, and copies glow and shine
 * into a draw command. Names become ids through one list shared by all materials, and the setters
 * report to SceneChanges.
 */
#include "engine/Material.h"

#include "engine/SceneChanges.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace engine {

// An id is the name's index in order of first use: the first name gets 0, the next new one 1.
// Names are never removed, so ids hold for the whole run, but they may differ between runs and
// must not be saved. Merely asking for a name registers it.
int Material::PropertyToID(std::string_view name)
{
    static std::vector<std::string> names;
    auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end())
        return int(found - names.begin());
    names.emplace_back(name);
    return int(names.size() - 1);
}

void Material::SetFloat(int id, float value)
{
    for (auto& [key, stored] : _floats)
        if (key == id) {
            SceneChanges::Assign(stored, value);
            return;
        }
    _floats.emplace_back(id, value);
    // A first entry is marked as a change even if its value equals the default, since HasFloat now
    // answers differently.
    SceneChanges::Mark();
}

float Material::GetFloat(int id) const
{
    for (const auto& [key, stored] : _floats)
        if (key == id)
            return stored;
    return 0;
}

bool Material::HasFloat(std::string_view name) const
{
    int id = PropertyToID(name);
    return std::any_of(_floats.begin(), _floats.end(), [id](const auto& entry) { return entry.first == id; });
}

void Material::SetColor(std::string_view name, const Color& color)
{
    int id = PropertyToID(name);
    for (auto& [key, stored] : _colors)
        if (key == id) {
            SceneChanges::Assign(stored, color);
            return;
        }
    _colors.emplace_back(id, color);
    SceneChanges::Mark();
}

Color Material::GetColor(std::string_view name) const
{
    int id = PropertyToID(name);
    for (const auto& [key, stored] : _colors)
        if (key == id)
            return stored;
    return Color::White();
}

void Material::ApplyTo(UiDrawCommand& command) const
{
    static const int Glow = PropertyToID("_Glow");
    static const int ShineGlow = PropertyToID("_ShineGlow");
    static const int ShineLocation = PropertyToID("_ShineLocation");
    static const int ShineRotate = PropertyToID("_ShineRotate");
    // The stronger of the two wins: 0.3 and 1.4 give 1.4, clamped to 1.
    command.glow = std::clamp(std::max(GetFloat(Glow), GetFloat(ShineGlow)), 0.0f, 1.0f);
    if (command.glow > 0)
        command.glowColor = GetColor("_GlowColor");
    // Tests for presence because 0 is a valid place for the band; an unset location would
    // otherwise read as 0.
    if (HasFloat("_ShineLocation")) {
        command.shineLocation = GetFloat(ShineLocation);
        command.shineRotate = GetFloat(ShineRotate);
    }
}

}
