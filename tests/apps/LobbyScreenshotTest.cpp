// Pictures of the lobby in each of its states, at a wide and a 4:3 screen, for a person
// to look at; the test checks only that each one was drawn and written.
#include "account/UserManager.h"
#include "engine/ManualClock.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTree.h"
#include "economy/chests/ChestManager.h"
#include "lobby/LobbyActionDispatcher.h"
#include "lobby/LobbyEconomy.h"
#include "lobby/LobbyFeatureButtons.h"
#include "lobby/LobbyFeatureStates.h"
#include "lobby/LobbyManager.h"
#include "lobby/LobbyMatchMaking.h"
#include "lobby/LobbyScreen.h"
#include "lobby/LobbyTableList.h"
#include "lobby/LobbyTemplateSelector.h"
#include "lobby/LobbyView.h"
#include "net/NetworkManager.h"
#include "support/EngineFixture.h"
#include "support/NavigatorRig.h"
#include "support/UiInput.h"
#include "ui/CountdownText.h"
#include "ui/ViewManager.h"
#include "table/model/GameManager.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using json = nlohmann::json;

// One window size to draw at; the name becomes part of the picture's file name and of the test's
// name.
struct ScreenSize {
    const char* name;
    int width;
    int height;
};

// Builds a complete lobby with no server: the user, the saloons and the messages are all made here
// and fed in by hand. Derived fixtures change what the lobby shows by overriding Prepare, and the
// tests then move the lobby from state to state and take a picture of each.
class LobbyScreenshotTest : public qb::test::EngineTest, public testing::WithParamInterface<ScreenSize> {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Runs before the view is built, so answers installed by a derived fixture are already in
        // place when the lobby's parts are made.
        Prepare();
        engine::Screen::SetSize(GetParam().width, GetParam().height);
        auto* user = qb::UserManager::Instance();
        // The matchmaking message later seats a player with this same id, which is how that seat
        // is the user's own.
        user->ProfileId = 1001;
        user->Username = "Guest 1001";
        user->SetChips(125400);
        user->SetGems(36);
        user->SetWinStreak(4);
        auto* systems = engine::GameObject::Create("Systems");
        systems->AddComponent<qb::NetworkManager>();
        dispatcher = systems->AddComponent<qb::LobbyActionDispatcher>();
        // Every template and the matched table refer to modifier 1, so it is registered before the
        // saloons arrive.
        qb::GameManager::Instance()->InitPointGapModifiers(qb::PointGapModifier::FromJsonArray(
            json::parse(R"([{"id": 1, "max": 3, "leave": 2, "ranges": [0, 50, 100], "multipliers": [1, 2, 3]}])")));
        lobby = qb::LobbyManager::Instance();
        const json saloons = Catalogue();
        lobby->UpdateSaloons(&saloons);
        auto rig = qb::test::NavigatorRig::Create();
        view = qb::BuildLobbyView(rig.pages);
        rig.navigator->AddView(view);
        // Nothing here calls Show for the lobby; it opens through the starting key in the frames
        // stepped below.
        rig.navigator->SetStartingViewKey(qb::ViewKey::Lobby);
        folder = std::filesystem::temp_directory_path() / "quillbrook-lobby";
        std::filesystem::create_directories(folder);
        Step(2);
        // The player enters saloon 3, whose entry minimum of 50000 is within the 125400 chips set
        // above. The table list follows once the saloon is entered.
        Deliver({ { "_c", "lo_2" }, { "result", 0 }, { "saloon_id", 3 } });
        Deliver({ { "_c", "lo_6" }, { "tables", Tables() } });
        Settle();
    }

    void TearDown() override
    {
        // The screen size outlives a single test, so it is put back for the tests that follow.
        engine::Screen::Reset();
        EngineTest::TearDown();
    }

    // Used both for the catalogue and for the matchmaking answer, so the two describe a template
    // in the same form.
    static json Template(int id, int64_t cost, int target, int tier, bool jokers)
    {
        return { { "id", id }, { "cost", cost }, { "target_points", target }, { "tier", tier }, { "point_gap_modifier_id", 1 },
            { "has_jokers", jokers } };
    }
    // The entry minimums rise from 0 to 1000000, so the user's 125400 chips meet the first three
    // and fall short of the last. The highest cost, 5000000000, does not fit in 32 bits, hence the
    // int64_t parameters.
    static json Catalogue()
    {
        auto saloon = [](int id, const char* name, int64_t minEntry, int64_t low, int64_t high, json templates) {
            return json { { "id", id }, { "name", name }, { "min_entry", minEntry }, { "table_min", low }, { "table_max", high },
                { "is_template_mode", true }, { "templates", std::move(templates) } };
        };
        return json::array({
            saloon(1, "Rookie Parlour", 0, 100, 1000, json::array({ Template(101, 100, 30, 1, false), Template(102, 250, 50, 1, false) })),
            saloon(2, "Riverside Lounge", 2500, 2500, 25000, json::array({ Template(201, 2500, 30, 1, false) })),
            saloon(3, "Velvet Room", 50000, 50000, 500000,
                json::array({ Template(301, 50000, 50, 2, false), Template(302, 100000, 100, 3, false),
                    Template(303, 250000, 100, 3, true), Template(304, 500000, 100, 4, false), Template(305, 75000, 50, 2, true) })),
            saloon(4, "High Rollers Club", 1000000, 1000000, 5000000000, json::array({ Template(401, 5000000000, 100, 4, true) })),
        });
    }
    // Seven tables, ids 3000 to 3006, that vary by index: even ones play to 100 points for 250000
    // chips, odd ones to 50 for 50000. One is active and one has jokers.
    static json Tables()
    {
        json tables = json::array();
        const char* names[] = { "Mabel", "Otto", "Rosalind", "Jasper", "Imogen", "Felix", "Beatrix" };
        for (int k = 0; k < 7; ++k) {
            json seats = json::array();
            // The seats taken run 0, 1, 2, 0, 1, 2, 0. Table 5, for example, gets ids 7010 and
            // 7011 with the names Felix and Beatrix. With at most two players to a table, the step
            // of two keeps the ids apart.
            for (int seat = 0; seat < k % 3; ++seat)
                seats.push_back({ { "id", 7000 + k * 2 + seat }, { "pos", seat }, { "name", names[(k + seat) % 7] }, { "status", 1 },
                    { "avatar_id", 1 }, { "rb", false }, { "chips", 900000 } });
            tables.push_back({ { "id", 3000 + k }, { "target_points", k % 2 ? 50 : 100 }, { "cost", k % 2 ? 50000 : 250000 },
                { "ps", seats }, { "is_active", k == 5 }, { "has_jokers", k == 2 } });
        }
        return tables;
    }

    // What a test sets up before the lobby is built.
    virtual void Prepare() {}

    // Hands the message straight to the dispatcher, in place of one read from a connection.
    void Deliver(const json& message) { dispatcher->OnReadMessage(message); }
    // Gives the popups 1.2 s to finish moving, so that a picture does not catch them halfway.
    void Settle() { engine::ManualClock().Advance(1.2); }

    // Draws the UI tree only and writes, for example, lobby-tables-1920x1080.png. The size limit
    // is just a rough sign that something was drawn. A failed ASSERT leaves this helper, not the
    // calling test, which goes on to its next picture.
    void Shoot(const std::string& state)
    {
        engine::SdlRenderer renderer;
        ASSERT_TRUE(renderer.Ready());
        renderer.Draw(engine::UiTree::BuildDrawList());
        const auto file = folder / ("lobby-" + state + "-" + GetParam().name + ".png");
        ASSERT_TRUE(renderer.SavePng(file));
        EXPECT_GT(std::filesystem::file_size(file), 10000u);
    }

    // The objects behind these pointers are not owned by the fixture; SetUp fills them in.
    qb::LobbyActionDispatcher* dispatcher { nullptr };
    qb::LobbyManager* lobby { nullptr };
    qb::LobbyView* view { nullptr };
    std::filesystem::path folder;
};

// One walk through the lobby in which each state starts from the one before, so the order of the
// steps matters.
TEST_P(LobbyScreenshotTest, EachStateOfTheLobbyIsDrawn)
{
    // The table list is already open after SetUp; hiding it next uncovers the saloon.
    Shoot("tables");
    view->lobbyTableScrollerPopup->Hide();
    Settle();
    Shoot("saloon");
    // The selector is switched on directly, without a tap on the lobby.
    view->lobbyTemplateSelectorPopup->Owner()->SetActive(true);
    Settle();
    Shoot("templates");
    view->lobbyTemplateSelectorPopup->Hide();
    Settle();
    // Template 302 belongs to the entered saloon, and its cost of 100000 is within the user's
    // chips.
    Deliver({ { "_c", "lo_11" }, { "result", 0 }, { "template", Template(302, 100000, 100, 3, false) } });
    Settle();
    Shoot("matchmaking");
    // The matched table repeats the target and cost of template 302, with the user at position 0
    // and the opponent at position 1.
    Deliver({ { "_c", "lo_12" },
        { "table", { { "id", 9 }, { "target_points", 100 }, { "cost", 100000 }, { "point_gap_modifier_id", 1 }, { "is_active", false },
                       { "ps", json::array({ { { "id", 1001 }, { "pos", 0 }, { "name", "Guest 1001" }, { "chips", 125400 } },
                                   { { "id", 9009 }, { "pos", 1 }, { "name", "Dealer Bot" }, { "chips", 5000 }, { "rb", true } } }) } } } });
    // A longer wait than Settle: the picture is taken 3.2 s after the table arrived.
    engine::ManualClock().Advance(3.2);
    Shoot("countdown");
}

// A view that does nothing, there only so that a screen is registered under a key.
class StandInScreen final : public qb::View {
public:
    void Initialize() override {}
    void Reopened() override {}
};

// The wheel and piggy tiles as the test sets them.
struct PicturedEconomy final : qb::LobbyEconomy {
    // Agrees with the 7 tables played that the fixture sets: 10 required less 7 leaves the 3
    // returned below.
    int32_t HandsRequiredToUnlockFreeSpin() const override { return 10; }
    bool IsFreeLuckyWheelLocked() const override { return locked; }
    int32_t HandsLeftToUnlockLuckyWheel() const override { return 3; }
    bool IsFreeLuckyWheelAvailable() const override { return freeSpin; }
    // Worked out from the present time at each call, so 1 hour 35 minutes are left whenever it is
    // asked.
    TimePoint NextFreeAvailableAtDate() const override { return qb::CountdownText::Now() + std::chrono::minutes(95); }
    // Never calls back, so after changing a field the test must refresh the tile itself.
    engine::Subscription WhenLuckyWheelProgressUpdated(std::function<void()>) override { return {}; }
    std::optional<PiggyState> PiggyBank() const override { return PiggyState { .breakable = true, .full = true }; }

    bool locked { true };
    bool freeSpin { false };
};

// The same lobby with three held chests and a wheel and piggy bank whose state the test controls.
class LobbyEconomyScreenshotTest : public LobbyScreenshotTest {
protected:
    void Prepare() override
    {
        qb::LobbyEconomySeam.Install(economy);
        qb::UserManager::Instance()->SetTablesPlayed(7);
        // The drops are template ids of saloon 3, which decide the chest icons on each template's
        // card.
        auto kind = [](int id, const char* name, int minutes, int minChips, int maxChips, json drops) {
            return json { { "id", id }, { "tier", id }, { "name", name }, { "duration", minutes }, { "unlock_gem_cost_per_minute", 0.1f },
                { "min_chips", minChips }, { "max_chips", maxChips }, { "can_be_dropped_at", std::move(drops) } };
        };
        auto held = [](int id, int kindId, int index) { return json { { "id", id }, { "chest_id", kindId }, { "index", index } }; };
        json unlocking = held(2, 2, 1);
        // Under way for 10 minutes with 90 still to go.
        unlocking["started_unlock_for_ms"] = 600000;
        unlocking["ready_in_ms"] = 5400000;
        json ready = held(3, 3, 2);
        // 28800000 ms are 480 minutes, the full duration of the gold chest, and the negative
        // remainder puts its ready time one second in the past.
        ready["started_unlock_for_ms"] = 28800000;
        ready["ready_in_ms"] = -1000;
        // Delivers the chest kinds together with the held chests, one in each state: not started,
        // unlocking and ready.
        qb::ChestManager::Instance()->Authorized(
            { { "info", json::array({ kind(1, "Bronze Chest", 60, 500, 1500, { 301, 302, 305 }),
                            kind(2, "Silver Chest", 180, 2500, 6000, { 302, 303, 304 }), kind(3, "Gold Chest", 480, 10000, 25000, { 303, 304 }) }) },
                { "chests", json::array({ held(1, 1, 0), unlocking, ready }) } });
    }

    // Shared with the seam, so a field changed here is what the lobby reads next. It exists from
    // construction on, before SetUp calls Prepare.
    std::shared_ptr<PicturedEconomy> economy { std::make_shared<PicturedEconomy>() };
};

TEST_P(LobbyEconomyScreenshotTest, TheChestsWheelAndPiggyOfTheLobbyAreDrawn)
{
    view->lobbyTableScrollerPopup->Hide();
    Settle();
    ASSERT_TRUE(qb::test::Tap("Lucky Wheel"));
    // Half a second, while the popup opened by the tap is still on the screen.
    engine::ManualClock().Advance(0.5);
    Shoot("economy-locked");

    engine::ManualClock().Advance(3); // the popup has gone
    economy->locked = false;
    auto* tile = qb::test::FindObject("Lucky Wheel")->GetComponent<qb::LobbyLuckyWheelButton>();
    // Needed because the economy sends no notices; without it the tile would not be told of the
    // change.
    tile->Refresh();
    // The hundred-point games, whose cards drop two kinds each.
    auto* targets = qb::test::FindObject("TargetScores");
    ASSERT_NE(targets, nullptr);
    // Saloon 3 offers games to 50 and to 100 points, so index 1 is the hundred.
    qb::test::TapAt(qb::test::ScreenCenterOf(targets->Child(1)));
    Settle();
    // Cards are found by their cost: 250000 is template 303.
    auto* card = qb::test::FindObject("250000");
    ASSERT_NE(card, nullptr);
    // Template 303 is in the drop lists of the silver and gold chests but not of the bronze one,
    // which makes two icons. Asserted before the second is taken.
    ASSERT_EQ(card->Find("Chests")->ChildCount(), 2u);
    auto* icon = card->Find("Chests")->Child(1);
    qb::test::TapAt(qb::test::ScreenCenterOf(icon));
    engine::ManualClock().Advance(0.6);
    Shoot("economy-unlocking");

    economy->freeSpin = true;
    tile->Refresh();
    // The piggy tile shown again, as on a return to the lobby, with its screen in the
    // client: its hammer swings in.
    auto* piggyScreen = engine::GameObject::Create("PiggyBankScreen", qb::test::FindObject("Popups"))->AddComponent<StandInScreen>();
    // The key is set before the view is added, so that it is there when the manager takes the view
    // in.
    piggyScreen->SetKey(qb::ViewKey::PiggyBank);
    qb::ViewManager::Instance()->AddView(piggyScreen);
    auto* piggy = qb::test::FindObject("Piggy Bank");
    piggy->SetActive(false);
    piggy->SetActive(true);
    engine::ManualClock().Advance(0.7);
    Shoot("economy-free-spin");
}

// Every feature button carrying its state: the daily bonus counting down, the VIP tier,
// the count badges, the quests' badge and glow, the keys with their sparkles and the
// profile's link warning.
struct PicturedRewards final : qb::LobbyRewardStates {
    // Always 7 hours 42 minutes ahead of the moment it is asked.
    std::optional<DailyBonusState> DailyBonus() const override
    {
        return DailyBonusState { false, qb::CountdownText::Now() + std::chrono::hours(7) + std::chrono::minutes(42) };
    }
    std::optional<int32_t> VipTier() const override { return 3; }
    std::optional<VipProgress> VipLevelProgress() const override { return VipProgress { 0.64f, false }; }
    // The fixture gives the user 12 tokens, two above this minimum.
    int32_t MinTokensForVault() const override { return 10; }
    bool IsWatchWinCompleted() const override { return false; }
    int32_t WatchWinStepsLeft() const override { return 4; }
    engine::Subscription WhenWatchWinProgressed(std::function<void()>) override { return {}; }
};

// Gives the friends and the inbox different counts, 3 and 2, so badges that changed places would
// show in the picture.
struct PicturedSocial final : qb::LobbySocialStates {
    int OnlineFriendCount() const override { return 3; }
    engine::Subscription WhenFriendsUpdated(std::function<void()>) override { return {}; }
    int UnreadInboxCount() const override { return 2; }
    bool HasUnreadInbox() const override { return true; }
    bool HasUnseenChallenges() const override { return true; }
    bool HasCompletedChallenges() const override { return true; }
    engine::Subscription WhenChallengesMarkedAsSeen(std::function<void()>) override { return {}; }
};

// The same lobby with the reward and social answers installed before it is built.
class LobbyButtonsScreenshotTest : public LobbyScreenshotTest {
protected:
    void Prepare() override
    {
        qb::LobbyRewardStatesSeam.Install(std::make_shared<PicturedRewards>());
        qb::LobbySocialStatesSeam.Install(std::make_shared<PicturedSocial>());
        qb::UserManager::Instance()->SetRewardTokens(12);
    }
};

TEST_P(LobbyButtonsScreenshotTest, TheFeatureButtonsCarryTheirStates)
{
    view->lobbyTableScrollerPopup->Hide();
    // The reward and social answers never send notices, so the authorization event is raised by
    // hand before the picture.
    qb::UserManager::OnUserAuthorized.Raise();
    Settle();
    Shoot("buttons");
}

// Position 4 is the x after a four-digit width, so 1920x1080 becomes 1920_1080; a width of another
// length would need a different position.
INSTANTIATE_TEST_SUITE_P(Lobby, LobbyButtonsScreenshotTest,
    testing::Values(ScreenSize { "1920x1080", 1920, 1080 }, ScreenSize { "1440x1080", 1440, 1080 }),
    [](const auto& info) { return std::string(info.param.name).replace(4, 1, "_"); });

// A derived fixture does not take over the TEST_P cases of its base, so each of the three fixtures
// is instantiated on its own, with the same two sizes.
INSTANTIATE_TEST_SUITE_P(Lobby, LobbyEconomyScreenshotTest,
    testing::Values(ScreenSize { "1920x1080", 1920, 1080 }, ScreenSize { "1440x1080", 1440, 1080 }),
    [](const auto& info) { return std::string(info.param.name).replace(4, 1, "_"); });

INSTANTIATE_TEST_SUITE_P(Lobby, LobbyScreenshotTest,
    testing::Values(ScreenSize { "1920x1080", 1920, 1080 }, ScreenSize { "1440x1080", 1440, 1080 }),
    [](const auto& info) { return std::string(info.param.name).replace(4, 1, "_"); });

}
