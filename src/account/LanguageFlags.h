#pragma once

#include "engine/Math.h"

namespace engine {
class GameObject;
}

namespace qb {

// The flags of the five languages, drawn by code where the picture library is built.
class LanguageFlags final {
public:
    static constexpr const char* Folder = "Sprites/Flags/";

    static void Register();
};

// A row of the five flag buttons (English, Turkish, German, French, Italian), each with
// its language's name under it, centred on position in parent.
engine::GameObject* BuildFlagLocaleSelector(engine::GameObject* parent, engine::Vector2 position);

}
