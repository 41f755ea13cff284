/*
 * Fills the emoji catalogue on waking, after making sure the templates are registered. Each entry
 * goes both into a map, for lookup by id, and into a list, which keeps the order of entry;
 * AddEmoji adds to the two together.
 */
#include "table/screen/EmojiManager.h"

#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace qb {

void EmojiManager::RegisterTemplates()
{
    for (int id = EmojiData::Happy; id <= EmojiData::Sleep; ++id)
        engine::Resources::RegisterTemplate(TemplatePath(id), [id] {
            auto* rect = engine::RectTransform::CreateObject("Emoji " + std::to_string(id));
            rect->SetSizeDelta({ 96, 96 });
            auto* image = rect->Owner()->AddComponent<engine::Image>();
            image->SetSprite(engine::Resources::LoadSprite(SpritePath(id)));
            image->SetRaycastTarget(false);
            return rect->Owner();
        });
}

void EmojiManager::Awake()
{
    // Happy stands for the whole set, as RegisterTemplates registers all twelve in one go.
    if (!engine::Resources::HasTemplate(TemplatePath(EmojiData::Happy)))
        RegisterTemplates();
    _map.clear();
    _emojiList.clear();
    // The order must match the id constants, since ids are counted up from Happy: the third entry,
    // _emojiAngry, gets 1 + 2 = 3, which is Angry.
    const std::string* templates[] = { &_emojiHappy, &_emojiCry, &_emojiAngry, &_emojiAngel, &_emojiDevil, &_emojiLove, &_emojiSad,
        &_emojiSurprise, &_emojiThink, &_emojiMoney, &_emojiWink, &_emojiSleep };
    int id = EmojiData::Happy;
    for (const auto* prefab : templates)
        AddEmoji(id++, *prefab);
}

void EmojiManager::AddEmoji(int id, std::string prefab)
{
    // The first entry of an id wins; returning here keeps the map and the list in step.
    if (_map.contains(id)) {
        engine::Debug::LogError("Emoji " + std::to_string(id) + " already defined before.");
        return;
    }
    EmojiData data(id, std::move(prefab));
    _map.emplace(id, data);
    _emojiList.push_back(std::move(data));
}

const std::string* EmojiManager::TryGetEmojiPrefab(int id) const
{
    auto found = _map.find(id);
    return found == _map.end() ? nullptr : &found->second.Prefab;
}

std::vector<std::string> EmojiManager::EmojiPrefabs() const
{
    std::vector<std::string> prefabs;
    for (const auto& emoji : _emojiList)
        prefabs.push_back(emoji.Prefab);
    return prefabs;
}

}
