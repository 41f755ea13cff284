// The chest a won match drops on the development server: into the account's first free
// slot, of a kind that drops at the match's template, pushed right after the "g_8".
#include "devserver/HandlerRegistry.h"
#include "devserver/ServerState.h"
#include "devserver/game/GinTable.h"
#include "devserver/handlers/Economy.h"
#include "devserver/handlers/Handlers.h"
#include "devserver/handlers/Lobby.h"

#include <gtest/gtest.h>

#include <set>

namespace devserver {
namespace {

using json = nlohmann::json;

class ChestDropTest : public testing::Test {
protected:
    // The account is made first because both the held chests and the drop are looked up through
    // the session's profile id. No match is played: the tests call the drop directly with messages
    // built by hand.
    void SetUp() override
    {
        Account& account = state.accounts.ForDevice("chest-drop-device");
        session.profileId = account.id;
        session.authorized = true;
    }

    // Returns a reference to the server's own list, so erasing or clearing here changes what the
    // next drop finds.
    std::vector<HeldChest>& Held() { return EconomyFor(state).ChestsOf(session.profileId); }

    // The messages of a match's last hand, as the table sends them, after the drop.
    std::vector<json> FinishMatch(int templateId, bool won = true)
    {
        // A won hand carries a provisional drop result with the table's default kind. The drop
        // rewrites it to the kind really given, or to chest_id -1 when no slot is free; a lost
        // hand has no such field, and that field is what separates the two here.
        json finished = { { "_c", "g_8" }, { "result", 0 }, { "is_completed", true } };
        if (won)
            finished["chest_drop_result"] = { { "slots_full", false }, { "chest_id", GinTable::DroppedChestId } };
        // The list is changed in place: a drop puts "che_3" between these two, so a size of 3
        // means a chest fell and 2 means none did.
        std::vector<json> messages { finished, { { "_c", "g_10" }, { "streak", 1 } } };
        HandlerContext context(session, state);
        DropChestAtMatchEnd(context, templateId, messages);
        return messages;
    }

    // The chest kinds the authorize reply lists for a template.
    std::set<int> KindsListedFor(int templateId)
    {
        std::set<int> kinds;
        const json chests = EconomyFor(state).ChestsJson(session.profileId, LobbyOf(state));
        for (const auto& kind : chests["info"])
            for (int id : kind["can_be_dropped_at"])
                if (id == templateId)
                    kinds.insert(kind["id"].get<int>());
        return kinds;
    }

    ServerState state;
    Session session;
};

TEST_F(ChestDropTest, AWonMatchFillsTheFirstFreeSlotAndPushesTheChestAfterTheResult)
{
    ASSERT_EQ(Held().size(), 2u) << "a new guest holds slots 0 and 1";
    // The chest in slot 1 stays. The new one gets index 0 yet is appended to the list, so list
    // order is not slot order and the checks below read back().
    Held().erase(Held().begin()); // slot 0 is free again
    const auto messages = FinishMatch(302);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0]["_c"], "g_8");
    EXPECT_EQ(messages[1]["_c"], "che_3");
    EXPECT_EQ(messages[2]["_c"], "g_10");
    const json& chest = messages[1]["chest"];
    EXPECT_EQ(chest["index"], 0);
    EXPECT_EQ(messages[0]["chest_drop_result"], (json { { "slots_full", false }, { "chest_id", chest["chest_id"] } }));
    EXPECT_TRUE(KindsListedFor(302).contains(chest["chest_id"].get<int>()));
    ASSERT_EQ(Held().size(), 2u);
    EXPECT_EQ(Held().back().id, chest["id"].get<int>());
    EXPECT_FALSE(Held().back().unlocking);
}

TEST_F(ChestDropTest, WithEverySlotTakenTheResultSaysSoAndNothingDrops)
{
    // The guest starts with two chests, so these two wins bring the count to four and the third
    // win finds no slot.
    FinishMatch(101);
    FinishMatch(101);
    ASSERT_EQ(Held().size(), 4u);
    const auto messages = FinishMatch(101);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]["chest_drop_result"], (json { { "slots_full", true }, { "chest_id", -1 } }));
    EXPECT_EQ(Held().size(), 4u);
}

TEST_F(ChestDropTest, ALostMatchDropsNothingAndATableOfNoTemplateDropsItsOwnKind)
{
    EXPECT_EQ(FinishMatch(101, false).size(), 2u);
    EXPECT_EQ(Held().size(), 2u);
    // Template 0 stands for a table of no template, where the provisional kind is kept.
    const auto messages = FinishMatch(0);
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1]["chest"]["chest_id"], GinTable::DroppedChestId);
}

struct TemplateCase {
    int templateId;
    std::set<int> kinds;
};

class ChestKindsByTemplateTest : public ChestDropTest, public testing::WithParamInterface<TemplateCase> {};

// Every template lists the kinds that drop there, and a drop is always one of them.
TEST_P(ChestKindsByTemplateTest, TheDroppedKindIsOneTheTemplateLists)
{
    EXPECT_EQ(KindsListedFor(GetParam().templateId), GetParam().kinds);
    for (int match = 0; match < 6; ++match) {
        // Without this the slots would be full after a few of the six matches, and messages[1]
        // would then be the "g_10", which has no chest to read.
        Held().clear();
        const auto messages = FinishMatch(GetParam().templateId);
        EXPECT_TRUE(GetParam().kinds.contains(messages[1]["chest"]["chest_id"].get<int>()));
    }
}

// The name generator turns 101 into "Template101"; template ids must stay distinct here, since
// GoogleTest rejects duplicate test names.
INSTANTIATE_TEST_SUITE_P(Tiers, ChestKindsByTemplateTest,
    testing::Values(TemplateCase { 101, { 1 } }, TemplateCase { 103, { 1, 2 } }, TemplateCase { 302, { 2, 3 } },
        TemplateCase { 402, { 3 } }),
    [](const auto& info) { return "Template" + std::to_string(info.param.templateId); });

}
}
