/*
 * Drives the table page without a server: a test feeds messages straight to the dispatcher and
 * judges the page by its seats, its views and the requests logged on the console. SetUp installs
 * the seams, creates the systems and the page, and heads the navigator for the lobby. From there
 * JoinTable seats the players and StartHand takes a hand through its deal, in that order. Time
 * moves when a test calls Run or Step. RecordingSeat and ScriptedTableLobby keep what the page did
 * to them in public fields, which tests read and may also set.
 */
#pragma once

#include "account/AccountAnswers.h"
#include "account/UserManager.h"
#include "account/UserSettingsSwitches.h"
#include "engine/Localization.h"
#include "net/ConnectionScreens.h"
#include "table/model/TableAnswers.h"
#include "engine/GameObject.h"
#include "engine/ManualClock.h"
#include "net/AccountSession.h"
#include "net/NetworkManager.h"
#include "support/EngineFixture.h"
#include "support/NavigatorRig.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/GameManager.h"
#include "table/model/Player.h"
#include "table/model/TurnController.h"
#include "table/screen/TableLobby.h"
#include "table/screen/TableScreen.h"
#include "table/screen/TableSeat.h"
#include "table/screen/TableView.h"
#include "ui/ViewManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace qb::test {

// A seat that remembers how the page last set it.
class RecordingSeat final : public TableSeat {
public:
    // Untouched is a starting value that none of the overrides sets, so finding it later means
    // that the page has not changed the look since.
    enum class Look { Untouched, Neutral, Dimmed, Active };

    // Id 0 stands for an empty seat. The scores keep their last values, so after a reset they say
    // nothing about who sits here; the counter shows a reset even when the seat was empty already.
    void Reset() override
    {
        playerId = 0;
        ++resets;
        look = Look::Neutral;
    }
    void SetPlayer(const Player& player) override { playerId = player.Id; }
    int32_t PlayerId() const override { return playerId; }
    void UpdateScore(int32_t points) override { score = points; }
    void UpdateTargetScore(int32_t target) override { targetScore = target; }
    void AddPoints(int32_t value) override { score += value; }
    engine::Vector3 PointOffset() const override { return { 0, 60, 0 }; }
    // Inactive(false) leaves the same look as Reset; a test that must tell the two apart compares
    // resets.
    void Inactive(bool dim) override { look = dim ? Look::Dimmed : Look::Neutral; }
    void Active() override { look = Look::Active; }

    int32_t playerId { 0 };
    // Starts at -1 so that a written score of 0 can be told from none. AddPoints adds to whatever
    // is here, so UpdateScore has to come first.
    int32_t score { -1 };
    int32_t targetScore { 0 };
    int resets { 0 };
    Look look { Look::Untouched };

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override {}
    void WhenDisabled() override {}
};

// The lobby's answers, as a test sets them.
struct ScriptedTableLobby final : TableLobby {
    int32_t MatchWithBotDelay() const override { return botDelay; }
    void RejoinLastMatchMaking() override { ++rejoins; }
    // Read again at each call, so a test can change it through the fixture's lobby pointer after
    // SetUp.
    int32_t botDelay { 5 };
    int rejoins { 0 };
};

// An empty view under a real key, so that the navigator can open that key and a test can ask
// IsOpen without the real screen being built.
class StandInScreen final : public View {
public:
    void Initialize() override {}
    void Reopened() override {}
};

// The table model, its dispatcher and the table page in an empty engine, with the
// player signed in as MeId at seat 0 and the requests read back from the connection's log.
class TableScreenFixture : public EngineTest {
public:
    using json = nlohmann::json;
    // PlayerJson compares with this id to choose the name and the bot flag, so any other id comes
    // out as a bot.
    static constexpr int32_t MeId = 1001;
    static constexpr int32_t BotId = 2002;
    // The seconds JoinTable runs, for the opening reveal to end.
    static constexpr double JoinSettle = 1;

    // Signed in as a guest with no outside sessions.
    struct AuthorizedSession final : AccountSession {
        // Fixed, and Logout does nothing, so the player stays signed in whatever a test triggers.
        bool IsAuthorized() const override { return true; }
        std::optional<std::string> DeviceId() const override { return "device-1"; }
        int PlatformId() const override { return 2; }
        std::string AuthorizedChannelId() const override { return {}; }
        std::optional<nlohmann::ordered_json> FacebookSession() const override { return std::nullopt; }
        std::optional<nlohmann::ordered_json> FirebaseSession() const override { return std::nullopt; }
        bool SignedInWithFacebook() const override { return false; }
        bool SignedInWithFirebase() const override { return false; }
        std::optional<std::string> FirebaseToken() const override { return std::nullopt; }
        std::optional<std::string> PushToken() const override { return std::nullopt; }
        void Logout(bool) override {}
        void SetSwitchedAccount() override {}
        void RestartSignIn() override {}
    };

    // The seams are filled before the systems and the page are created, so their answers are in
    // place for whatever asks during construction. Overrides of BuildPage and AddScreens run from
    // here, and recordingSeats and popupStandIns are read here, so a derived fixture has to set
    // those two beforehand, for example in its constructor.
    void SetUp() override
    {
        EngineTest::SetUp();
        AccountSessionSeam.Install(std::make_shared<AuthorizedSession>());
        NavigatorAccountSeam.Install(std::make_shared<AccountNavigatorAnswer>());
        AccountSettingsSeam.Install(std::make_shared<UserSettingsSwitches>());
        TutorialModeSeam.Install(std::make_shared<TableTutorialMode>());
        ConnectionScreensSeam.Install(std::make_shared<NavigatorConnectionScreens>());
        engine::Localization::Load(engine::Localization::DefaultFolder());
        auto answer = std::make_shared<ScriptedTableLobby>();
        // A borrowed pointer: the local shared_ptr ends with SetUp, so this is valid only while
        // the seam holds the object.
        lobby = answer.get();
        TableLobbySeam.Install(answer);
        auto* user = UserManager::Instance();
        user->ProfileId = MeId;
        user->Username = "Me";
        user->SetChips(50000);
        auto* systems = engine::GameObject::Create("Systems");
        systems->AddComponent<NetworkManager>();
        timer = systems->AddComponent<TurnController>();
        dispatcher = systems->AddComponent<ActionDispatcher>();
        game = GameManager::Instance();
        game->SetTurnController(timer);
        // The id 1 is the one that TableJson and StartMessage name as point_gap_modifier_id;
        // change them together.
        game->InitPointGapModifiers(PointGapModifier::FromJsonArray(
            json::parse(R"([{"id": 1, "max": 3, "leave": 2, "ranges": [0, 50, 100], "multipliers": [1, 2, 3]}])")));
        rig = NavigatorRig::Create();
        for (ViewKey key : { ViewKey::Lobby, ViewKey::InvitePlayers, ViewKey::Shop, ViewKey::Settings, ViewKey::Faq })
            AddStandIn(key, rig.pages);
        for (ViewKey key : popupStandIns)
            AddStandIn(key, rig.popups);
        TablePageParts parts;
        // Without recording seats the builder stays unset and ownSeat and enemySeat stay null, so
        // tests on the page's own seats must not use them.
        if (recordingSeats)
            parts.buildSeat = [this](engine::GameObject* parent, bool own) {
                auto* seat = parent->AddComponent<RecordingSeat>();
                (own ? ownSeat : enemySeat) = seat;
                return seat;
            };
        view = BuildPage(parts);
        AddScreens();
        rig.navigator->SetStartingViewKey(ViewKey::Lobby);
        Step(2);
    }

    // The table page, registered with the navigator; a fixture of the client's start-up
    // builds it as the client does.
    virtual TableView* BuildPage(const TablePageParts& parts)
    {
        auto* page = BuildTableView(rig.pages, parts);
        rig.navigator->AddView(page);
        return page;
    }

    // The screens of a test's own, registered with the page.
    virtual void AddScreens() {}

    void AddStandIn(ViewKey key, engine::GameObject* canvas)
    {
        auto* screen = engine::GameObject::Create(std::string(ViewKeyName(key)), canvas)->AddComponent<StandInScreen>();
        // The key is set before AddView, so the screen already has it when the navigator receives
        // it.
        screen->SetKey(key);
        rig.navigator->AddView(screen);
    }

    // Walks the console from the mark left by ClearSent, keeps plain log entries that start with
    // "S: " and parses what follows those three characters: S: {"_c":"tb_1"} becomes an object
    // whose "_c" is "tb_1". A line that is not valid JSON throws and fails the test.
    std::vector<json> Sent()
    {
        std::vector<json> sent;
        const auto entries = Console().Entries();
        for (size_t i = _sentBefore; i < entries.size(); ++i)
            if (entries[i].level == engine::LogLevel::Log && entries[i].message.starts_with("S: "))
                sent.push_back(json::parse(entries[i].message.substr(3)));
        return sent;
    }
    size_t SentCount(const std::string& code)
    {
        const auto sent = Sent();
        // Uses at(), so a request without "_c" throws instead of going uncounted.
        return std::count_if(sent.begin(), sent.end(), [&](const json& request) { return request.at("_c") == code; });
    }
    // Moves the mark and leaves the log itself alone, so direct searches of the console still find
    // earlier requests.
    void ClearSent() { _sentBefore = Console().Entries().size(); }

    void Receive(const json& message) { dispatcher->OnReadMessage(message); }
    void Run(double seconds) { _clock.Advance(seconds); }

    static json PlayerJson(int32_t id, int32_t pos, int32_t points = 0, bool ready = false)
    {
        return { { "id", id }, { "pos", pos }, { "name", id == MeId ? "Me" : "Dealer Bot" }, { "points", points },
            { "is_ready", ready }, { "rb", id != MeId } };
    }
    static json TableJson(json players)
    {
        return { { "id", 77 }, { "cost", 500 }, { "target_points", 100 }, { "point_gap_modifier_id", 1 }, { "is_active", false },
            { "ps", std::move(players) } };
    }
    // The player sits down at a table; with the bot already there when `withBot`.
    void JoinTable(bool withBot, bool botReady = false)
    {
        json players = json::array({ PlayerJson(MeId, 0) });
        if (withBot)
            players.push_back(PlayerJson(BotId, 1, 0, botReady));
        // TableJson takes its parameter by value, so players is still whole for the second
        // argument, whichever is evaluated first. Moving it in would break that.
        game->JoinedTable(TableData::FromJson(TableJson(players)), Player::FromJsonArray(players), 0);
        // The opening reveal covers the table for its first 0.75 s.
        Run(JoinSettle);
    }
    // Ten different ids that leave out 40, the open card in StartMessage; a hand passed in its
    // place should do the same.
    static json HandOfTen() { return json::array({ 0, 1, 2, 16, 17, 18, 30, 31, 44, 51 }); }
    static json StartMessage(int32_t round, int32_t currentPos = 0, json hand = HandOfTen())
    {
        // The stack of 31 fits a 52-card deck after two hands of ten and the open card: 52 - 20 -
        // 1. A hand of another size does not change it.
        return { { "_c", "g_1" }, { "open_card", 40 }, { "cur_pos", currentPos }, { "hand", std::move(hand) }, { "cur_round", round },
            { "point_gap_modifier_id", 1 }, { "ps", json::array({ PlayerJson(MeId, 0), PlayerJson(BotId, 1) }) },
            { "turn_seconds", 20 }, { "stack_size", 31 } };
    }
    // A hand started and dealt, in the turn of the given seat; the piles and the hand are
    // the model's alone, so the deal is stepped by hand.
    void StartHand(int32_t round = 2, int32_t currentPos = 0, json hand = HandOfTen())
    {
        Receive(StartMessage(round, currentPos, std::move(hand)));
        // Round 1 gets a longer wait before the ready check. With the 0.3 s at the end, StartHand
        // uses 2.4 s of clock for round 1 and 0.35 s for a later one, which tests that time
        // something afterwards must allow for.
        Run(round == 1 ? 2.1 : 0.05);
        game->CheckGameReady();
        game->OnDeckReady();
        game->OnDealingCompleted();
        Run(0.3);
    }

    // false: the page's own seats, as a player sees them.
    bool recordingSeats { true };
    // The popups that only stand in; a fixture that needs the real one leaves it out.
    std::vector<ViewKey> popupStandIns { ViewKey::Toast, ViewKey::Alert, ViewKey::Disconnected, ViewKey::Reconnect };
    NavigatorRig rig;
    TableView* view { nullptr };
    RecordingSeat* ownSeat { nullptr };
    RecordingSeat* enemySeat { nullptr };
    ScriptedTableLobby* lobby { nullptr };
    TurnController* timer { nullptr };
    ActionDispatcher* dispatcher { nullptr };
    GameManager* game { nullptr };

private:
    engine::ManualClock _clock;
    // An index into the console's entries. It starts at 0, so requests from SetUp and JoinTable
    // count until a test calls ClearSent.
    size_t _sentBefore { 0 };
};

}
