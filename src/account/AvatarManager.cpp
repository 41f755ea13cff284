/*
 * Keeps the avatar catalogue in three forms: a list in display order, and two maps from id to
 * entry and to picture. Authorized rebuilds all three together, and the lookups fall back to the
 * default avatar. Awake must have loaded the default picture first, because Authorized copies it
 * into the map.
 */
#include "account/AvatarManager.h"

#include "engine/Debug.h"
#include "engine/Resources.h"

namespace qb {

void AvatarManager::Awake() { _defaultAvatarSprite = engine::Resources::LoadSprite(DefaultSpritePath); }

void AvatarManager::Authorized(const nlohmann::json& avatars)
{
    auto list = AvatarData::FromJArray(avatars);
    // Added before anything else, so an empty or malformed reply still gives a list of one.
    list.insert(list.begin(), AvatarData::CreateDefault());
    _avatarDictionary.clear();
    _spriteDictionary.clear();
    for (const auto& avatar : list) {
        // A repeated id is not expected from the server; the later entry takes the id.
        if (_avatarDictionary.contains(avatar.Id))
            engine::Debug::LogWarning("Avatar id " + std::to_string(avatar.Id) + " appears twice in the catalogue");
        _avatarDictionary.insert_or_assign(avatar.Id, avatar);
        // The default avatar has its own picture; there is no "Avatar--1" to load.
        bool isDefault = avatar.Id == AvatarData::CreateDefault().Id;
        // Id 5 loads "Sprites/Avatars/Avatar-5"; the entry's SpriteName is not used here.
        _spriteDictionary.insert_or_assign(avatar.Id,
            isDefault ? _defaultAvatarSprite
                      : engine::Resources::LoadSprite("Sprites/Avatars/Avatar-" + std::to_string(avatar.Id)));
    }
    engine::Debug::Log("There are " + std::to_string(list.size()) + " avatars.");
    _avatarList = std::move(list);
}

AvatarData AvatarManager::GetAvatarWithId(int id) const
{
    auto found = _avatarDictionary.find(id);
    return found != _avatarDictionary.end() ? found->second : AvatarData::CreateDefault();
}

AvatarManager::SpritePtr AvatarManager::GetSpriteForAvatar(int id) const
{
    auto found = _spriteDictionary.find(id);
    // An id can be present with a null picture, so both cases lead to the default.
    if (found == _spriteDictionary.end() || !found->second)
        return _defaultAvatarSprite;
    return found->second;
}

}
