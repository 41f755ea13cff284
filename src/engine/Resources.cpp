/*
 * Keeps template builders, finished sprites and sprite makers by path in one shared registry. A
 * lazily drawn sprite starts as a maker; the first load that reaches it runs the maker and moves
 * the result to the finished sprites. Registering either kind at a path drops the other, so an old
 * picture does not hide a new maker.
 */
#include "engine/Resources.h"

#include "engine/BuildScope.h"
#include "engine/Debug.h"

#include <map>

namespace engine {

namespace {

struct Registry {
    // The maps are ordered because LoadAllSprites walks a range of neighbouring keys; std::less<>
    // lets a string_view be looked up without building a string.
    std::map<std::string, Resources::Template, std::less<>> templates;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
    std::map<std::string, std::function<Sprite()>, std::less<>> spriteMakers;
};

Registry& Store()
{
    static Registry registry;
    return registry;
}

}

void Resources::RegisterTemplate(std::string path, Template builder)
{
    Store().templates[std::move(path)] = std::move(builder);
}

bool Resources::HasTemplate(std::string_view path) { return Store().templates.contains(path); }

GameObject* Resources::Instantiate(std::string_view path, GameObject* parent)
{
    auto found = Store().templates.find(path);
    if (found == Store().templates.end() || !found->second) {
        Debug::LogError("Resources: no template at '" + std::string(path) + "'");
        return nullptr;
    }
    // Runs a copy, so a builder that registers its own path again or clears the registry does not
    // destroy the function it is running in.
    auto builder = found->second;
    BuildScope scope;
    GameObject* root = nullptr;
    try {
        root = builder();
    } catch (const std::exception& error) {
        Debug::LogException(error, "Building template '" + std::string(path) + "'");
        return nullptr;
    }
    if (!root) {
        Debug::LogError("Resources: template '" + std::string(path) + "' built nothing");
        return nullptr;
    }
    if (parent)
        root->SetParent(parent);
    return root;
}

void Resources::RegisterSprite(Sprite sprite)
{
    // Copied before the sprite is moved away, since the path is still needed as the key.
    std::string path = sprite.path;
    if (auto maker = Store().spriteMakers.find(path); maker != Store().spriteMakers.end())
        Store().spriteMakers.erase(maker);
    // Whoever already holds the replaced sprite keeps it alive through its own shared_ptr.
    Store().sprites[std::move(path)] = std::make_shared<const Sprite>(std::move(sprite));
}

void Resources::RegisterSpriteMaker(std::string path, std::function<Sprite()> make)
{
    Store().sprites.erase(path);
    Store().spriteMakers[std::move(path)] = std::move(make);
}

namespace {

// Draws the sprite a maker holds for the path, once; false when none does.
bool MakeSprite(std::string_view path)
{
    auto maker = Store().spriteMakers.find(path);
    if (maker == Store().spriteMakers.end())
        return false;
    auto make = std::move(maker->second);
    // The maker leaves the map before it runs: a maker that loads its own path finds nothing
    // instead of recursing without end, and one that throws is not tried again.
    Store().spriteMakers.erase(maker);
    try {
        Sprite sprite = make();
        // The registered path wins over whatever path the maker set.
        sprite.path = std::string(path);
        auto made = std::make_shared<const Sprite>(std::move(sprite));
        Store().sprites[made->path] = std::move(made);
    } catch (const std::exception& error) {
        Debug::LogException(error, "Drawing sprite '" + std::string(path) + "'");
        return false;
    }
    return true;
}

}

std::shared_ptr<const Sprite> Resources::LoadSprite(std::string_view path)
{
    auto found = Store().sprites.find(path);
    if (found == Store().sprites.end() && MakeSprite(path))
        found = Store().sprites.find(path);
    if (found == Store().sprites.end()) {
        Debug::LogError("Resources: no sprite at '" + std::string(path) + "'");
        return nullptr;
    }
    return found->second;
}

std::vector<std::shared_ptr<const Sprite>> Resources::LoadAllSprites(std::string_view folder)
{
    std::string prefix(folder);
    // The slash keeps matches inside the folder: "cards" becomes "cards/", which matches
    // "cards/ace" but not "cardsback". An empty folder matches every path.
    if (!prefix.empty() && prefix.back() != '/')
        prefix += '/';
    // Paths are collected first because MakeSprite erases from the map this loop walks, which
    // would invalidate its iterator.
    std::vector<std::string> unmade;
    for (auto it = Store().spriteMakers.lower_bound(prefix); it != Store().spriteMakers.end() && it->first.starts_with(prefix); ++it)
        unmade.push_back(it->first);
    for (const auto& path : unmade)
        MakeSprite(path);
    std::vector<std::shared_ptr<const Sprite>> found;
    for (auto it = Store().sprites.lower_bound(prefix); it != Store().sprites.end() && it->first.starts_with(prefix); ++it)
        found.push_back(it->second);
    return found;
}

void Resources::Clear()
{
    Store().templates.clear();
    Store().sprites.clear();
    Store().spriteMakers.clear();
}

}
