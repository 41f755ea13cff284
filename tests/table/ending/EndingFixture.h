/*
 * Prepares the table model for tests of what follows a hand: a signed-in account, a network
 * manager, two seated players and a canvas. FinishedMatch puts a finished match into the model and
 * returns the result. Requests are not caught on their way out but read back from the console log,
 * so Sent and SentCodes see whatever was logged up to the call.
 */
#pragma once

#include "account/UserManager.h"
#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/ManualClock.h"
#include "engine/ui/Canvas.h"
#include "net/AccountSession.h"
#include "net/NetworkManager.h"
#include "support/EngineFixture.h"
#include "table/model/GameManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace qb::test {

// The table model with two seats (the signed-in player at seat 0), a canvas to build
// the end-of-hand widgets on, and the requests sent read back from the connection's log.
class EndingFixture : public EngineTest {
public:
    using json = nlohmann::json;
    static constexpr int32_t MeId = 1001;
    static constexpr int32_t OpponentId = 2002;

    void SetUp() override
    {
        EngineTest::SetUp();
        // The account goes in before the NetworkManager is created, so the manager can find a
        // session from its first moment.
        AccountSessionSeam.Install(std::make_shared<SignedIn>());
        // The same id is given to seat 0 below; the two have to match for that seat to be the
        // signed-in player's.
        UserManager::Instance()->ProfileId = MeId;
        engine::GameObject::Create("Systems")->AddComponent<NetworkManager>();
        game = GameManager::Instance();
        game->UpdatePlayers({ Seat(MeId, 0, "Tester"), Seat(OpponentId, 1, "Dealer Bot") }, true);
        game->StageSession([](TableSession& session) { session.CurrentPointGapModifier = Modifier(); });
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        Step();
    }

    // Used both for the staged session and for the multiplier in FinishedMatch, so the two cannot
    // drift apart.
    static PointGapModifier Modifier()
    {
        return PointGapModifier::FromJson(json::parse(R"({"id": 1, "max": 4, "ranges": [10, 25, 50], "multipliers": [2, 3, 4]})"));
    }

    static Player Seat(int32_t id, int pos, const std::string& name)
    {
        return Player::FromJson(json { { "id", id }, { "pos", pos }, { "name", name }, { "chips", 5000 }, { "avatar_id", 1 } });
    }

    // A finished match as the table model keeps it, points set on both seats.
    GameManager::EndingRef FinishedMatch(int myPoints, int opponentsPoints, int32_t winner)
    {
        game->Me()->Points = myPoints;
        game->Opponent()->Points = opponentsPoints;
        auto result = std::make_shared<EndingResponse>();
        result->IsCompleted = true;
        result->MyPoints = myPoints;
        result->OpponentsPoints = opponentsPoints;
        result->ScoreGap = std::abs(myPoints - opponentsPoints);
        result->WinnerPlId = winner;
        result->PotMultiplier = Modifier().GetMultiplierForValue(result->ScoreGap);
        result->TotalPot = 12500;
        game->Finish(result);
        return result;
    }

    void Advance(double seconds) { engine::ManualClock().Advance(seconds); }

    // Takes the log entries marked "S: ", cuts those three characters and parses the rest, in the
    // order they were logged. Each call reads the log from its start, so earlier requests, those
    // of SetUp included, show up again. Text after the mark that is not JSON throws and fails the
    // test.
    std::vector<json> Sent()
    {
        std::vector<json> sent;
        for (const auto& entry : Console().Entries())
            if (entry.level == engine::LogLevel::Log && entry.message.starts_with("S: "))
                sent.push_back(json::parse(entry.message.substr(3)));
        return sent;
    }
    // A request without a "_c" string throws here instead of being skipped.
    std::vector<std::string> SentCodes()
    {
        std::vector<std::string> codes;
        for (const auto& request : Sent())
            codes.push_back(request.at("_c").get<std::string>());
        return codes;
    }

    // Authorised by device alone: neither Facebook nor Firebase has a session or token. Logging
    // out or switching the account does nothing, so the player stays signed in for the whole test.
    struct SignedIn final : AccountSession {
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

    GameManager* game { nullptr };
    engine::GameObject* canvas { nullptr };
};

}
