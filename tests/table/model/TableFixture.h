/*
 * Sets up a playable table without a server: tests push messages straight into the dispatcher,
 * move time by hand and look at the game, its states and its logged requests. SetUp signs the
 * player in and installs the session before it creates the components, then hands the turn timer
 * and point modifiers to the game. A test usually calls StartHand first, then ClearSent if it
 * counts requests, then Receive.
 */
#pragma once

#include "account/UserManager.h"
#include "engine/GameObject.h"
#include "engine/ManualClock.h"
#include "net/NetworkManager.h"
#include "net/AccountSession.h"
#include "net/UserActionDispatcher.h"
#include "support/CardIdsJson.h"
#include "support/EngineFixture.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/GameManager.h"
#include "table/model/TurnController.h"
#include "table/model/TutorialManager.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace qb::test {

// A table model with its turn timer and dispatcher in an empty engine, the player
// signed in as MeId at seat 0 against a bot at seat 1.
class TableFixture : public EngineTest {
public:
    static constexpr int32_t MeId = 1001;
    static constexpr int32_t BotId = 2002;
    static constexpr int32_t ModifierId = 3;

    using json = nlohmann::json;

    void SetUp() override
    {
        // The base class goes first, before the fixture creates any object or touches a manager.
        EngineTest::SetUp();
        SignIn(MeId);
        AccountSessionSeam.Install(std::make_shared<AuthorizedSession>());
        auto* systems = engine::GameObject::Create("Table");
        systems->AddComponent<NetworkManager>();
        timer = systems->AddComponent<TurnController>();
        dispatcher = systems->AddComponent<ActionDispatcher>();
        game = GameManager::Instance();
        game->SetTurnController(timer);
        // The entry with id 3 matches ModifierId, which StartMessage names, so a started hand
        // refers to a modifier the game has been given.
        game->InitPointGapModifiers(PointGapModifier::FromJsonArray(json::parse(R"([
            {"id": 3, "max": 4, "leave": 3, "ranges": [0, 20, 40], "multipliers": [1, 2, 3]},
            {"id": 1, "max": 2, "ranges": [0], "multipliers": [1]}])")));
        // The event is static and the handler captures this fixture, so the subscription must not
        // outlive the test.
        _subscriptions += GameManager::OnAfterStateChanged.Subscribe([this](GameState state) { states.push_back(state); });
    }

    void TearDown() override
    {
        // Dropped before the engine is torn down, so that a state change during the teardown
        // cannot add to states.
        _subscriptions.Reset();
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
        void Logout(bool) override {}
        void SetSwitchedAccount() override {}
        void RestartSignIn() override {}
    };

    static void SignIn(int32_t profileId);
    // The requests written since the test began, as the connection logged them.
    std::vector<json> Sent();
    size_t SentCount(const std::string& code);
    // Moves the starting mark to the end of the log and deletes nothing, so console checks still
    // see the earlier entries.
    void ClearSent() { _sentBefore = Console().Entries().size(); }

    // Enters at the dispatcher, past the network connection, so the message is handled within this
    // call.
    void Receive(const json& message) { dispatcher->OnReadMessage(message); }
    void Receive(const std::string& text) { Receive(json::parse(text)); }
    // Runs frames on the manual clock until at least this much time has passed.
    void Run(double seconds) { _clock.Advance(seconds); }

    static json PlayerJson(int32_t id, int32_t pos, int32_t points = 0, bool ready = false);
    static json Seats(int32_t mePoints = 0, int32_t botPoints = 0);
    // Holds two runs, 0 1 2 and 16 17 18. Cards 18, 31 and 44 also share a number, as each leaves
    // 5 when divided by 13, so 18 fits either a run or a set.
    static json HandOfTen() { return json::array({ 0, 1, 2, 16, 17, 18, 30, 31, 44, 51 }); }
    static json StartMessage(int32_t round, int32_t currentPos = 0, json hand = HandOfTen());

    // A hand started and dealt, in the turn of the given seat.
    void StartHand(int32_t round = 2, int32_t currentPos = 0);

    TurnController* timer { nullptr };
    ActionDispatcher* dispatcher { nullptr };
    GameManager* game { nullptr };
    // Each state reported since SetUp, in order, including those passed through while StartHand
    // runs.
    std::vector<GameState> states;
    engine::SubscriptionSet _subscriptions;

private:
    engine::ManualClock _clock;
    size_t _sentBefore { 0 };
};

}
