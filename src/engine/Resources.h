#pragma once

#include "engine/GameObject.h"
#include "engine/Sprite.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Resources by path: object templates (a builder that makes the object tree and returns
// its root) and sprites. A missing resource is logged and reads as null.
class Resources final {
public:
    using Template = std::function<GameObject*()>;

    // Registering a path again replaces what it held.
    static void RegisterTemplate(std::string path, Template builder);
    static bool HasTemplate(std::string_view path);
    // Builds the template inside a BuildScope, under parent or as a root of the loaded scene.
    static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);

    // Registering a sprite at a path replaces what the path held, made or not.
    static void RegisterSprite(Sprite sprite);
    // A sprite drawn only when something first loads it (or the folder it lies in), so
    // pictures a run never shows take no memory.
    static void RegisterSpriteMaker(std::string path, std::function<Sprite()> make);
    static std::shared_ptr<const Sprite> LoadSprite(std::string_view path);
    // Every sprite whose path lies under the folder, in path order.
    static std::vector<std::shared_ptr<const Sprite>> LoadAllSprites(std::string_view folder);

    static void Clear();
};

}
