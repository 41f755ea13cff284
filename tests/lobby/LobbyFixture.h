/*
 * Builds a lobby that a test can drive without a server. SetUp first puts scripted answers into
 * the seams, then creates the user, the dispatcher and the model, and last fills the navigator
 * with placeholder views. A test then feeds server messages in through Receive, which hands them
 * straight to the dispatcher, and reads the outcome from the model, the open views and the logged
 * requests. The static builders make the JSON for those messages and for UpdateSaloons. The raw
 * pointers to the scripted objects let a test change an answer while the lobby is already using
 * it.
 */
#pragma once

#include "account/AccountAnswers.h"
#include "account/UserManager.h"
#include "engine/GameObject.h"
#include "lobby/LobbyActionDispatcher.h"
#include "lobby/LobbyEconomy.h"
#include "lobby/LobbyManager.h"
#include "lobby/LobbyNeighbours.h"
#include "net/NetworkManager.h"
#include "net/AccountSession.h"
#include "support/EngineFixture.h"
#include "support/NavigatorRig.h"
#include "ui/NavigatorQuestions.h"
#include "ui/ViewManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace qb::test {

// What the lobby asks of the features above it, as a test sets it.
struct ScriptedLobbyNeighbours final : LobbyNeighbours {
    // Reading the flag also clears it, so one true is handed out once and a second call answers
    // false until the test sets it again.
    bool TakeLeagueWelcome() override { return std::exchange(leagueWelcome, false); }
    bool HasPreviousLeagueResult() const override { return leagueResult; }
    bool IsWatchWinCompleted() const override { return watchWinCompleted; }
    bool IsFreeLuckyWheelAvailable() const override { return freeSpin; }
    bool CanUnlockPiggyBank() const override { return piggyBank; }

    bool leagueWelcome { false };
    bool leagueResult { false };
    // Starts true, unlike the other answers here, so a test about an unfinished watch-and-win has
    // to clear it.
    bool watchWinCompleted { true };
    bool freeSpin { false };
    bool piggyBank { false };
};

// The wheel's lock and timer and the piggy bank, as a test sets them.
struct ScriptedLobbyEconomy final : LobbyEconomy {
    int32_t HandsRequiredToUnlockFreeSpin() const override { return 10; }
    bool IsFreeLuckyWheelLocked() const override { return locked; }
    int32_t HandsLeftToUnlockLuckyWheel() const override { return handsLeft; }
    bool IsFreeLuckyWheelAvailable() const override { return freeSpin; }
    TimePoint NextFreeAvailableAtDate() const override { return nextFreeSpin; }
    engine::Subscription WhenLuckyWheelProgressUpdated(std::function<void()> updated) override
    {
        return progressUpdated.Subscribe(std::move(updated));
    }
    std::optional<PiggyState> PiggyBank() const override { return piggy; }

    // The fields do not follow one another: setting handsLeft to 0 leaves locked true, so a test
    // must set a consistent combination itself.
    bool locked { true };
    int32_t handsLeft { 10 };
    bool freeSpin { false };
    TimePoint nextFreeSpin {};
    std::optional<PiggyState> piggy;
    // Changing a field above does not raise this; a test that wants the lobby to react has to
    // raise it after the change.
    engine::Event<> progressUpdated;
};

// Initialize does nothing, so the view needs no child widgets, and Reopened counts calls so a test
// can tell a reopening from a first opening.
class RecordingScreen final : public View {
public:
    void Initialize() override {}
    void Reopened() override { ++reopened; }
    int reopened { 0 };
};

// The lobby model and its dispatcher in an empty engine, the player signed in with
// chips, a navigator holding stand-ins for the screens the lobby opens, and the
// requests sent read back from the connection's log.
class LobbyFixture : public EngineTest {
public:
    using json = nlohmann::json;
    static constexpr int32_t MeId = 1001;

    void SetUp() override
    {
        EngineTest::SetUp();
        AccountSessionSeam.Install(std::make_shared<AuthorizedSession>());
        auto neighbours = std::make_shared<ScriptedLobbyNeighbours>();
        // The local shared pointer ends with SetUp, so this raw pointer relies on the seam keeping
        // the object for the length of the test.
        lobbyNeighbours = neighbours.get();
        LobbyNeighboursSeam.Install(neighbours);
        auto economy = std::make_shared<ScriptedLobbyEconomy>();
        lobbyEconomy = economy.get();
        LobbyEconomySeam.Install(economy);
        auto* user = UserManager::Instance();
        user->ProfileId = MeId;
        user->Username = "Tester";
        // 5000 equals the minimum entry of Velvet in Catalogue, and a balance must exceed the
        // minimum, so this player suits Riverside (id 2).
        user->SetChips(5000);
        auto* systems = engine::GameObject::Create("Systems");
        systems->AddComponent<NetworkManager>();
        dispatcher = systems->AddComponent<LobbyActionDispatcher>();
        lobby = LobbyManager::Instance();
        rig = NavigatorRig::Create();
        // Runs after the rig exists because it needs rig.pages, and from SetUp rather than a
        // constructor so that a derived fixture's override is the one called.
        AddLobbyPage();
        AddScreen(ViewKey::Table, rig.pages);
        for (ViewKey key : { ViewKey::Toast, ViewKey::Alert, ViewKey::NotEnoughChips, ViewKey::DailyBonus,
                 ViewKey::WelcomeToLeagues, ViewKey::LeagueResult, ViewKey::Welcome, ViewKey::RateUs, ViewKey::SaveProgress,
                 ViewKey::WatchAndEarn, ViewKey::LuckyWheel, ViewKey::PiggyBank })
            AddScreen(key, rig.popups);
        NavigatorAccountSeam.Install(std::make_shared<AccountNavigatorAnswer>());
        Step();
    }

    void TearDown() override
    {
        EngineTest::TearDown();
    }

    // Signed in as a guest with no outside sessions.
    struct AuthorizedSession final : AccountSession {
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
        // These do nothing, so the session stays authorized whatever the lobby asks of it.
        void Logout(bool) override {}
        void SetSwitchedAccount() override {}
        void RestartSignIn() override {}
    };

    // A stand-in unless the test needs the lobby page itself.
    virtual void AddLobbyPage() { AddScreen(ViewKey::Lobby, rig.pages); }

    void AddScreen(ViewKey key, engine::GameObject* canvas)
    {
        auto* screen = engine::GameObject::Create(ViewKeyName(key), canvas)->AddComponent<RecordingScreen>();
        // The key is set first, so the view already has it when the navigator takes it in.
        screen->SetKey(key);
        rig.navigator->AddView(screen);
    }

    bool IsOpen(ViewKey key) const { return rig.navigator->IsOpen(key); }
    // Null means the view is not registered, or its extras are empty or of another type, since the
    // pointer form of any_cast demands the exact type and does not throw. The result points into
    // the screen's own storage, so read it before the screen gets new extras.
    template <class Extras>
    const Extras* ExtrasOf(ViewKey key) const
    {
        auto* screen = rig.navigator->Find(key);
        return screen ? std::any_cast<Extras>(&screen->Extras()) : nullptr;
    }
    // The open check matters because a closed toast may still hold its last message. An empty
    // string therefore means no open toast, or one without text.
    std::string Toasted() const
    {
        const auto* toast = ExtrasOf<ToastExtras>(ViewKey::Toast);
        return IsOpen(ViewKey::Toast) && toast ? toast->Message : "";
    }

    // Rereads the whole console on each call and keeps the order of sending. The three characters
    // cut off are the "S: " prefix; what follows must be JSON, or parse throws.
    std::vector<json> Sent()
    {
        std::vector<json> sent;
        for (const auto& entry : Console().Entries())
            if (entry.level == engine::LogLevel::Log && entry.message.starts_with("S: "))
                sent.push_back(json::parse(entry.message.substr(3)));
        return sent;
    }
    // Counts since the log began, not since the last call. A logged request without "_c" makes
    // at() throw.
    size_t SentCount(const std::string& code)
    {
        const auto sent = Sent();
        return std::count_if(sent.begin(), sent.end(), [&](const json& request) { return request.at("_c") == code; });
    }

    void Receive(const json& message) { dispatcher->OnReadMessage(message); }
    void Receive(const char* text) { Receive(json::parse(text)); }

    static json Template(int id, int64_t cost, int target, int tier = 1, bool jokers = false)
    {
        return { { "id", id }, { "cost", cost }, { "target_points", target }, { "tier", tier },
            { "point_gap_modifier_id", 1 }, { "has_jokers", jokers } };
    }
    // table_max is derived from the entry: 5000 gives 51000, and the added 1000 keeps the range
    // from being empty when the entry is 0.
    static json Saloon(int id, std::string name, int64_t minEntry, json templates)
    {
        return { { "id", id }, { "name", std::move(name) }, { "min_entry", minEntry }, { "table_min", minEntry },
            { "table_max", minEntry * 10 + 1000 }, { "is_template_mode", true }, { "templates", std::move(templates) } };
    }
    // Four saloons as the development server lists them, minimum entries 0, 1,000, 5,000, 50,000.
    static json Catalogue()
    {
        // Costs rise through the whole list without repeating, so each names one saloon. The last,
        // 3,000,000,000, does not fit a signed 32-bit integer, so a narrowed read would show.
        return json::array({
            Saloon(1, "Rookie", 0, json::array({ Template(11, 100, 50), Template(12, 250, 100), Template(13, 500, 50, 2) })),
            Saloon(2, "Riverside", 1000, json::array({ Template(21, 1000, 30), Template(22, 2500, 100, 2, true) })),
            Saloon(3, "Velvet", 5000, json::array({ Template(31, 5000, 50), Template(32, 10000, 100, 3) })),
            Saloon(4, "High Rollers", 50000, json::array({ Template(41, 3000000000, 100, 4) })),
        });
    }
    void LoadCatalogue()
    {
        const json catalogue = Catalogue();
        // The JSON is a local that ends with this call, so the model must have built its own
        // records before UpdateSaloons returns.
        lobby->UpdateSaloons(&catalogue);
    }
    // Player ids are 500 + id * 2 + seat: table 3 seats 506 and 507, and table 4 starts at 508.
    // More than two players would share ids with the next table.
    static json ListedTable(int id, int players, bool active, int64_t cost = 500)
    {
        // Created as an array so that a table with no players lists [] and not null.
        json seats = json::array();
        for (int seat = 0; seat < players; ++seat)
            seats.push_back({ { "id", 500 + id * 2 + seat }, { "pos", seat }, { "name", "P" + std::to_string(id) + "-" + std::to_string(seat) },
                { "status", 1 }, { "avatar_id", 1 }, { "rb", seat == 1 }, { "chips", 9000 } });
        return { { "id", id }, { "target_points", 100 }, { "cost", cost }, { "ps", seats }, { "is_active", active } };
    }

    NavigatorRig rig;
    LobbyActionDispatcher* dispatcher { nullptr };
    LobbyManager* lobby { nullptr };
    ScriptedLobbyNeighbours* lobbyNeighbours { nullptr };
    ScriptedLobbyEconomy* lobbyEconomy { nullptr };
};

}
