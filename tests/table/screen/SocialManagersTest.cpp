// The gift catalogue and its confirmations, the chat relay and the emoji catalogue.
#include "engine/Resources.h"
#include "table/model/TableFixture.h"
#include "table/screen/ChatManager.h"
#include "table/screen/EmojiManager.h"
#include "table/screen/GiftManager.h"

#include <gtest/gtest.h>

namespace {

using qb::GiftData;
using qb::GiftManager;
using json = nlohmann::json;

// Pairs a raw sprite name with the resource path it must turn into. A name that is not plain is
// expected to give GiftData::UnknownGiftPath, so a bad entry still has something to draw.
struct SpriteNameCase {
    const char* spriteName;
    const char* assetPath;
};

class GiftSpriteNameTest : public testing::TestWithParam<SpriteNameCase> {};

TEST_P(GiftSpriteNameTest, OnlyAPlainNameBecomesAResourcePath)
{
    GiftData gift;
    gift.SpriteName = GetParam().spriteName;
    EXPECT_EQ(gift.AssetPath(), GetParam().assetPath);
}

// Letters, digits, an underscore, a hyphen and a single dot pass, so "rose" becomes
// "Sprites/Gifts/Items/rose@0,5x". Two dots in a row, a slash, a backslash, a space, an empty name
// and bytes outside ASCII each lead to the fallback path. Without that, a name from the server
// could point outside the gift folder.
INSTANTIATE_TEST_SUITE_P(Names, GiftSpriteNameTest,
    testing::Values(SpriteNameCase { "rose", "Sprites/Gifts/Items/rose@0,5x" },
        SpriteNameCase { "Gift_2-b.v1", "Sprites/Gifts/Items/Gift_2-b.v1@0,5x" },
        SpriteNameCase { "../../Sprites/Avatars/Avatar-1", GiftData::UnknownGiftPath },
        SpriteNameCase { "a..b", GiftData::UnknownGiftPath }, SpriteNameCase { "Items/rose", GiftData::UnknownGiftPath },
        SpriteNameCase { "rose\\x", GiftData::UnknownGiftPath }, SpriteNameCase { "ro se", GiftData::UnknownGiftPath },
        SpriteNameCase { "", GiftData::UnknownGiftPath }, SpriteNameCase { "caf\xc3\xa9", GiftData::UnknownGiftPath }));

class GiftManagerTest : public qb::test::TableFixture {
protected:
    // Builds one catalogue entry as the server sends it; the name doubles as the sprite name, so
    // it has to be a plain one.
    static json Gift(int id, const char* name, int price)
    {
        return { { "id", id }, { "name", name }, { "sprite_name", name }, { "price", price }, { "category", "c" } };
    }
    // Builds a successful gift confirmation. The receiver comes before the sender, and both are
    // plain ints, so a swapped call still compiles.
    static json Confirmation(int giftId, int receiver, int sender)
    {
        return { { "_c", "tb_3" }, { "result", 0 }, { "gift_id", giftId }, { "recv_pl_id", receiver }, { "send_pl_id", sender } };
    }
};

TEST_F(GiftManagerTest, TheCatalogueComesWithTheAuthorizeReplyAndStopsAtABrokenEntry)
{
    auto* gifts = GiftManager::Instance();
    // Before the reply the list is absent rather than empty, which lets a caller tell "not loaded
    // yet" from "no gifts".
    EXPECT_FALSE(gifts->GiftList().has_value());
    // The third entry has nothing but an id, so parsing ends there. The crown after it is complete
    // and is lost all the same, which leaves two gifts.
    json list = json::array({ Gift(1, "rose", 50), Gift(2, "cake", 250), { { "id", 3 } }, Gift(4, "crown", 900) });
    qb::UserActionDispatcher::WhenGiftsReceived.Raise(qb::GiftData::FromJArray(list));
    ASSERT_TRUE(gifts->GiftList().has_value());
    ASSERT_EQ(gifts->GiftList()->size(), 2u);
    EXPECT_EQ(gifts->GiftList()->at(1).Price, 250);
    EXPECT_EQ(gifts->Find(2)->Name, "cake");
    EXPECT_EQ(gifts->Find(4), nullptr);
    EXPECT_TRUE(Console().ContainsText("There are 2 gift list."));
}

TEST_F(GiftManagerTest, TheSenderRefreshesItsChipsTheReceiverDoesNot)
{
    auto* gifts = GiftManager::Instance();
    gifts->Authorized(qb::GiftData::FromJArray(json::array({ Gift(1, "rose", 50) })));
    std::vector<std::tuple<int, int, int>> sent;
    _subscriptions += GiftManager::OnGiftSent.Subscribe(
        [&](const GiftData& gift, int receiver, int sender) { sent.emplace_back(gift.Id, receiver, sender); });

    // The player is the sender here, so one us_3 request follows. In the next confirmation the
    // player only receives, and the count has to stay at one.
    Receive(Confirmation(1, BotId, MeId));
    EXPECT_EQ(SentCount("us_3"), 1u);
    Receive(Confirmation(1, MeId, BotId));
    EXPECT_EQ(SentCount("us_3"), 1u);
    // Neither this message nor the next may raise OnGiftSent: gift 9 is not in the one-entry
    // catalogue, and the other carries a non-zero result although its gift is known and the player
    // is its sender.
    Receive(Confirmation(9, MeId, BotId));
    Receive({ { "_c", "tb_3" }, { "result", 1 }, { "gift_id", 1 }, { "recv_pl_id", MeId }, { "send_pl_id", MeId } });

    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], std::make_tuple(1, BotId, MeId));
    EXPECT_EQ(sent[1], std::make_tuple(1, MeId, BotId));
    EXPECT_TRUE(Console().ContainsText("Invalid gift sent!"));
    EXPECT_EQ(SentCount("us_3"), 1u);
}

TEST_F(GiftManagerTest, ChatAndEmojiAreRelayedAsTheServerConfirmsThem)
{
    auto* chat = engine::GameObject::Create("Chat")->AddComponent<qb::ChatManager>();
    ASSERT_EQ(qb::ChatManager::Instance(), chat);
    std::vector<std::string> lines;
    std::vector<std::pair<int, int>> emojis;
    _subscriptions += qb::ChatManager::OnPlayerChat.Subscribe(
        [&](int id, const std::string& name, const std::string& text) { lines.push_back(std::to_string(id) + " " + name + ": " + text); });
    _subscriptions += qb::ChatManager::OnPlayerEmoji.Subscribe([&](int id, int emoji) { emojis.emplace_back(id, emoji); });

    // The markup in the name and the text has to reach the subscribers unchanged; the relay
    // neither strips nor escapes it, so that is left to whoever displays the line.
    Receive({ { "_c", "tb_6" }, { "result", 0 }, { "pl_id", BotId }, { "name", "<b>Bot</b>" }, { "text", "<color=red>Hi</color>" } });
    // A non-zero result means the server refused the line, so it must not be relayed. The emoji
    // with result 3 further down is held to the same rule.
    Receive({ { "_c", "tb_6" }, { "result", 1 }, { "pl_id", BotId }, { "name", "Bot" }, { "text", "dropped" } });
    Receive({ { "_c", "tb_7" }, { "result", 0 }, { "pl_id", MeId }, { "e_id", 6 } });
    Receive({ { "_c", "tb_7" }, { "result", 3 }, { "pl_id", MeId }, { "e_id", 7 } });

    EXPECT_EQ(lines, std::vector<std::string> { "2002 <b>Bot</b>: <color=red>Hi</color>" });
    EXPECT_EQ(emojis, (std::vector<std::pair<int, int>> { { MeId, 6 } }));
}

TEST_F(GiftManagerTest, TheEmojiCatalogueHoldsTwelveInIdOrderAndRefusesARepeat)
{
    // The catalogue is read without a frame in between, so the component has to fill it while it
    // is being added.
    auto* emojis = engine::GameObject::Create("Emojis")->AddComponent<qb::EmojiManager>();
    ASSERT_EQ(emojis->EmojiList().size(), 12u);
    // Ids start at 1 while the list starts at 0, so the emoji with id 6 sits at index 5.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(emojis->EmojiList()[i].Id, i + 1);
    ASSERT_NE(emojis->TryGetEmojiPrefab(qb::EmojiData::Sleep), nullptr);
    // The lookup gives a pointer to a template path, and that path must also be registered, or the
    // emoji could be found but not created.
    EXPECT_TRUE(engine::Resources::HasTemplate(*emojis->TryGetEmojiPrefab(qb::EmojiData::Sleep)));
    // 13 and 0 lie just outside the range 1 to 12; an unknown id gives null, so callers have to
    // check before they dereference.
    EXPECT_EQ(emojis->TryGetEmojiPrefab(13), nullptr);
    EXPECT_EQ(emojis->TryGetEmojiPrefab(0), nullptr);

    // Love already has id 6. A repeat is logged and ignored: the first path stays and the size
    // remains twelve.
    emojis->AddEmoji(qb::EmojiData::Love, "Elsewhere");
    EXPECT_TRUE(Console().ContainsText("Emoji 6 already defined before."));
    EXPECT_EQ(*emojis->TryGetEmojiPrefab(qb::EmojiData::Love), qb::EmojiManager::TemplatePath(qb::EmojiData::Love));
    EXPECT_EQ(emojis->EmojiPrefabs().size(), 12u);
}

}
