#pragma once

#include "foundation/MonoSingleton.h"

#include <map>
#include <string>
#include <vector>

namespace qb {

// One emoji of the catalogue: its id and the template its picture is made from.
struct EmojiData final {
    static constexpr int Happy = 1;
    static constexpr int Cry = 2;
    static constexpr int Angry = 3;
    static constexpr int Angel = 4;
    static constexpr int Devil = 5;
    static constexpr int Love = 6;
    static constexpr int Sad = 7;
    static constexpr int Surprise = 8;
    static constexpr int Think = 9;
    static constexpr int Money = 10;
    static constexpr int Wink = 11;
    static constexpr int Sleep = 12;

    EmojiData(int id, std::string prefab) : Id(id), Prefab(std::move(prefab)) {}

    int Id;
    // The resource path of the emoji's template object.
    std::string Prefab;
};

// The catalogue of the twelve table emojis, ids 1 to 12.
class EmojiManager final : public MonoSingleton<EmojiManager> {
public:
    // Scene settings: one template per emoji.
    std::string _emojiHappy { TemplatePath(EmojiData::Happy) };
    std::string _emojiCry { TemplatePath(EmojiData::Cry) };
    std::string _emojiAngry { TemplatePath(EmojiData::Angry) };
    std::string _emojiAngel { TemplatePath(EmojiData::Angel) };
    std::string _emojiDevil { TemplatePath(EmojiData::Devil) };
    std::string _emojiLove { TemplatePath(EmojiData::Love) };
    std::string _emojiSad { TemplatePath(EmojiData::Sad) };
    std::string _emojiSurprise { TemplatePath(EmojiData::Surprise) };
    std::string _emojiThink { TemplatePath(EmojiData::Think) };
    std::string _emojiMoney { TemplatePath(EmojiData::Money) };
    std::string _emojiWink { TemplatePath(EmojiData::Wink) };
    std::string _emojiSleep { TemplatePath(EmojiData::Sleep) };

    static std::string TemplatePath(int id) { return "Prefabs/Emojis/emoji_" + std::to_string(id); }
    static std::string SpritePath(int id) { return "Sprites/Emojis/emoji_" + std::to_string(id); }
    // The templates of the twelve emojis, each an image of its picture.
    static void RegisterTemplates();

    void AddEmoji(int id, std::string prefab);
    // The template's path, or null when the id is unknown.
    const std::string* TryGetEmojiPrefab(int id) const;
    const std::vector<EmojiData>& EmojiList() const { return _emojiList; }
    std::vector<std::string> EmojiPrefabs() const;

protected:
    void Awake() override;

private:
    std::map<int, EmojiData> _map;
    std::vector<EmojiData> _emojiList;
};

}
