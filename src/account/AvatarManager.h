#pragma once

#include "account/AvatarData.h"
#include "engine/Sprite.h"
#include "foundation/MonoSingleton.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace qb {

// The catalogue of selectable avatars and their pictures, from the authorize reply.
class AvatarManager final : public MonoSingleton<AvatarManager> {
public:
    using SpritePtr = std::shared_ptr<const engine::Sprite>;
    static constexpr const char* DefaultSpritePath = "Sprites/Avatars/Avatar-Default";

    // Rebuilds the catalogue from the "avatars" array, the default avatar first.
    void Authorized(const nlohmann::json& avatars);
    // The catalogue entry, or a new default avatar for an id it does not hold.
    AvatarData GetAvatarWithId(int id) const;
    // The catalogue picture, or the default picture for an id it does not hold.
    SpritePtr GetSpriteForAvatar(int id) const;
    SpritePtr DefaultAvatarSprite() const { return _defaultAvatarSprite; }
    // None until the first authorize reply.
    const std::optional<std::vector<AvatarData>>& AvatarList() const { return _avatarList; }

protected:
    void Awake() override;

private:
    std::optional<std::vector<AvatarData>> _avatarList;
    std::map<int, AvatarData> _avatarDictionary;
    std::map<int, SpritePtr> _spriteDictionary;
    SpritePtr _defaultAvatarSprite;
};

}
