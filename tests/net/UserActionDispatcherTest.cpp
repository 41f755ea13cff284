/*
 * Feeds server replies to the UserActionDispatcher and checks which parts it hands on, in what
 * order, and which screen opens afterwards. Parts leave the dispatcher in two ways, through the
 * installed account and table answers and through static events; the fixture listens to both and
 * writes them into one shared list of steps. Most replies are handed over directly, without a
 * socket. Tests that expect the client to send something connect to the server first.
 */
#include "NetworkFixture.h"

#include "foundation/AdsManager.h"
#include "foundation/ViewExtras.h"
#include "net/SignInAnswers.h"
#include "net/UserActionDispatcher.h"
#include "support/NavigatorRig.h"
#include "ui/ViewManager.h"

#include <gmock/gmock.h>

namespace {

using nlohmann::json;
using qb::ViewKey;
using testing::ElementsAre;

// A screen without behaviour, there so that the navigator has something to open under each key.
class StandInScreen final : public qb::View {
public:
    void Initialize() override {}
    void Reopened() override {}
};

// A dispatcher on the connection's object, a navigator with the screens the replies open,
// and receivers that record the order in which the managers get their parts.
class UserActionDispatcherTest : public qb::test::NetworkTest {
protected:
    // The base fixture goes first because the dispatcher is added to the object that owns its
    // network. The screens are those the replies in these tests may open, with the alert on the
    // popups' canvas.
    void SetUp() override
    {
        NetworkTest::SetUp();
        network->Owner()->AddComponent<qb::UserActionDispatcher>();
        auto rig = qb::test::NavigatorRig::Create();
        navigator = rig.navigator;
        auto* pages = rig.pages;
        auto* popups = rig.popups;
        for (ViewKey key : { ViewKey::Lobby, ViewKey::Table, ViewKey::Reconnect })
            AddScreen(key, pages);
        AddScreen(ViewKey::Alert, popups);
        Record();
        Step();
    }

    // The handlers capture this fixture while the events are static and outlive it, so the
    // subscriptions end before anything else is taken down.
    void TearDown() override
    {
        parts.Reset();
        authorizedEvent.Reset();
        NetworkTest::TearDown();
    }

    // The key is set before the screen is handed to the navigator, which looks screens up by key.
    void AddScreen(ViewKey key, engine::GameObject* canvas)
    {
        auto* screen = engine::GameObject::Create(qb::ViewKeyName(key), canvas)->AddComponent<StandInScreen>();
        screen->SetKey(key);
        navigator->AddView(screen);
    }

    // The account's and the table's parts through recording answers, the features' parts by listening.
    struct Recorder final : qb::AccountReplies, qb::TableReplies {
        // Keeps a reference to the test, so answers and events land in the same list and their
        // order relative to each other can be checked.
        explicit Recorder(UserActionDispatcherTest& test) : test(test) {}
        void UserExists(const qb::DeviceUser& user) override
        {
            test.steps.push_back("UserExists");
            test.deviceUser = user;
        }
        void VersionAuthorized(const json&) override { test.steps.push_back("Version"); }
        // Returns the test's own flag, so a test can play an outdated client by clearing canPlay
        // before it delivers a reply.
        bool CanPlay() override { return test.canPlay; }
        void AvatarsAuthorized(const json&) override { test.steps.push_back("Avatars"); }
        void Authorized(const qb::AuthorizedAccount& account) override
        {
            test.steps.push_back("Authorized");
            test.authorized = account;
        }
        // Stores the value without adding a step, so it never shows up in the expected orders.
        void SetChips(int64_t chips) override { test.reconnectChips = chips; }
        void PointGaps(const json&) override { test.steps.push_back("PointGaps"); }
        // The ending is a pointer that may be null. Only its presence is noted, not its content.
        void GameRestoredAtAuthorize(bool active, const json* ending) override
        {
            test.steps.push_back("GameRestored");
            test.gameActive = active;
            test.hadEnding = ending != nullptr;
        }
        void ReturnToLobby() override { test.steps.push_back("ReturnToLobby"); }
        UserActionDispatcherTest& test;
    };

    // Installs one recorder for both kinds of answers, then subscribes to the events. It must run
    // before the first reply, as a part delivered without a listener leaves no step.
    void Record()
    {
        auto recorder = std::make_shared<Recorder>(*this);
        qb::AccountRepliesSeam.Install(recorder);
        qb::TableRepliesSeam.Install(recorder);
        using D = qb::UserActionDispatcher;
        // Makes a handler that adds a fixed step name. The name is captured by value because the
        // handler outlives this call. It fits events with a single JSON argument; the others get a
        // lambda of their own.
        auto note = [this](std::string step) { return [this, step](const json&) { steps.push_back(step); }; };
        parts += D::WhenSaloonsReceived.Subscribe([this](const json&, int botDelay) {
            steps.push_back("Saloons");
            matchWithBotDelay = botDelay;
        });
        parts += D::WhenLevelsReceived.Subscribe(note("Levels"));
        parts += D::WhenVipLevelsReceived.Subscribe(note("VipLevels"));
        parts += D::WhenChestsReceived.Subscribe(note("Chests"));
        parts += D::WhenVaultsReceived.Subscribe(note("Vaults"));
        parts += D::WhenInboxReceived.Subscribe([this](const json&, const json& announcements) {
            steps.push_back("Inbox");
            inboxAnnouncements = announcements;
        });
        parts += D::WhenGiftsReceived.Subscribe([this](const std::vector<qb::GiftData>&) { steps.push_back("Gifts"); });
        parts += D::WhenFriendsReceived.Subscribe([this](const json&, const json&) { steps.push_back("Friends"); });
        parts += D::WhenLeaguesReceived.Subscribe(note("Leagues"));
        parts += D::WhenWatchWinReceived.Subscribe(note("WatchWin"));
        parts += D::WhenLuckyWheelReceived.Subscribe(note("LuckyWheel"));
        parts += D::WhenChallengesReceived.Subscribe(note("Challenges"));
        parts += D::WhenShopReceived.Subscribe([this](const json&, const json&) { steps.push_back("Shop"); });
        // Kept as a value and not as a step, so a restored saloon does not change the expected
        // orders.
        parts += D::WhenRestoredInSaloon.Subscribe([this](int saloon) { restoredSaloon = saloon; });
        authorizedEvent = qb::UserActionDispatcher::WhenUserAuthorized.Subscribe([this] { steps.push_back("WhenUserAuthorized"); });
    }

    // A complete successful reply, built afresh on each call so that tests can erase or replace
    // keys freely. It leaves out "restore_data", "__ad", "is_using_test_ads" and "b_d", so a test
    // that adds none of them sees the defaults.
    static json AuthorizeReply()
    {
        return json::parse(R"({"_c": "us_2", "result": 0, "app_v": {}, "auth_type": 1, "chips": 5000, "gems": 10,
            "xp": 0, "vip_points": 0, "reward_tokens": 2, "ch_id": "ch-9", "tag": "#1000", "prefs": 63,
            "saloons": [], "levels": {}, "vip_levels": [], "chests": {}, "vaults": [], "announcements": [],
            "inbox": [], "gift_list": [], "friends": {}, "pending_freq": [], "leagues": {}, "watch_win": {},
            "lucky_wheel": {}, "challenges": {}, "avatars": [], "daily_bonus": {}, "referral": {},
            "point_gaps": [], "shop": {}, "piggy_bank": {}})");
    }

    // Hands the reply over in a plain call, so its effects can be checked on return without
    // pumping.
    void Deliver(const json& message) { qb::UserActionDispatcher::Instance()->OnReadMessage(message); }

    qb::ViewManager* navigator { nullptr };
    engine::Subscription authorizedEvent;
    engine::SubscriptionSet parts;
    std::vector<std::string> steps;
    // The optional members stay empty until their call comes, which tells "never called" apart
    // from a call with a zero or false value.
    std::optional<qb::DeviceUser> deviceUser;
    std::optional<qb::AuthorizedAccount> authorized;
    bool canPlay { true };
    int matchWithBotDelay { 0 };
    std::optional<int> restoredSaloon;
    std::optional<bool> gameActive;
    bool hadEnding { false };
    std::optional<int64_t> reconnectChips;
    json inboxAnnouncements;
};

TEST_F(UserActionDispatcherTest, AuthorizeHandsEveryPartInOrderThenOpensTheLobby)
{
    Deliver(AuthorizeReply());
    // The complete list, so an extra or repeated step fails too. Authorized comes after all the
    // parts, and the event for the rest of the client comes last.
    EXPECT_THAT(steps,
        ElementsAre("Version", "Saloons", "Levels", "VipLevels", "Chests", "Vaults", "Inbox", "Gifts", "Friends",
            "Leagues", "WatchWin", "LuckyWheel", "Challenges", "Avatars", "PointGaps", "Shop", "Authorized",
            "WhenUserAuthorized"));
    EXPECT_TRUE(navigator->IsOpen(ViewKey::Lobby));
    ASSERT_TRUE(authorized);
    EXPECT_EQ(authorized->Chips, 5000);
    EXPECT_EQ(authorized->AuthorizedChannelId, "ch-9");
    // The reply picks no avatar, has no admin key and no bot delay, so this value, the admin flag
    // below and the delay of 5 are what the dispatcher fills in.
    EXPECT_EQ(authorized->AvatarId, -1);
    EXPECT_FALSE(authorized->IsAdmin);
    EXPECT_EQ(matchWithBotDelay, 5);
    EXPECT_FALSE(qb::AdsManager::Instance()->IsUsingTestAdUnits());
}

// One variant of the authorize reply and what it should lead to. An empty saloon or gameActive
// means that the matching call must not come at all.
struct RestoreCase {
    const char* name;
    const char* restore; // JSON text of "restore_data", or null for none
    ViewKey screen;
    std::optional<int> saloon;
    std::optional<bool> gameActive;
    bool hadEnding;
};

class RestoreDataTest : public UserActionDispatcherTest, public testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreDataTest, OpensTheLobbyOrTheTableOfAGameInProgress)
{
    const auto& c = GetParam();
    auto reply = AuthorizeReply();
    // Without a text the key is left out altogether, which differs from sending it as null.
    if (c.restore)
        reply["restore_data"] = json::parse(c.restore);
    Deliver(reply);
    EXPECT_TRUE(navigator->IsOpen(c.screen));
    EXPECT_EQ(restoredSaloon, c.saloon);
    EXPECT_EQ(gameActive, c.gameActive);
    EXPECT_EQ(hadEnding, c.hadEnding);
    if (c.gameActive) { // the game is known before the account turns authorized
        // If "GameRestored" were missing, find would return the end of the list and the comparison
        // would fail, so this also checks that the step is there.
        EXPECT_LT(std::find(steps.begin(), steps.end(), "GameRestored"), std::find(steps.begin(), steps.end(), "Authorized"));
    }
}

// The key "requires_sync" decides for the table by being present: the last case sends it as null
// and still expects the table. That case also has no "is_active", which counts as false. A saloon
// alone is passed on but leaves the player in the lobby.
INSTANTIATE_TEST_SUITE_P(Cases, RestoreDataTest,
    testing::Values(RestoreCase { "None", nullptr, ViewKey::Lobby, std::nullopt, std::nullopt, false },
        RestoreCase { "SaloonOnly", R"({"saloon_id": 7})", ViewKey::Lobby, 7, std::nullopt, false },
        RestoreCase { "InGame", R"({"saloon_id": 3, "requires_sync": 1, "is_active": true, "last_end_result": {}})",
            ViewKey::Table, 3, true, true },
        RestoreCase { "InGameWithoutEnding", R"({"requires_sync": null})", ViewKey::Table, std::nullopt, false, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserActionDispatcherTest, PresenceKeysCountWhateverTheirValue)
{
    auto reply = AuthorizeReply();
    // Both flags are sent as false and still count as set, because only the key's presence
    // matters. "b_d" differs: its value is read, and 9 replaces the default of 5.
    reply["__ad"] = false;
    reply["is_using_test_ads"] = false;
    reply["b_d"] = 9;
    Deliver(reply);
    EXPECT_TRUE(authorized->IsAdmin);
    EXPECT_TRUE(qb::AdsManager::Instance()->IsUsingTestAdUnits());
    EXPECT_EQ(matchWithBotDelay, 9);
}

TEST_F(UserActionDispatcherTest, InboxStepIsGuarded)
{
    auto reply = AuthorizeReply();
    reply["announcements"] = nullptr;
    Deliver(reply);
    // A null list reaches the listener as an empty array, so the listener always gets something it
    // can iterate.
    EXPECT_EQ(inboxAnnouncements, json::array());

    // The first delivery recorded its own "Inbox", so the list is emptied before the count below.
    steps.clear();
    reply.erase("announcements");
    Deliver(reply);
    // Without the key only this step is left out; the last step shows that the rest of the
    // sequence still ran.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "Inbox"), 0);
    EXPECT_EQ(steps.back(), "WhenUserAuthorized");
}

TEST_F(UserActionDispatcherTest, AManagerNotBuiltYetIsSkippedAndTheRestGoOn)
{
    qb::UserActionDispatcher::WhenSaloonsReceived.Clear();
    qb::UserActionDispatcher::WhenLevelsReceived.Clear();
    auto reply = AuthorizeReply();
    // With nobody listening for the saloons their key is not read either, so its absence does not
    // stop the reply.
    reply.erase("saloons");
    Deliver(reply);
    // Index 0 is "Version". Saloons and levels have no listener left, so the third part of the
    // reply moves up to index 1.
    EXPECT_EQ(steps[1], "VipLevels");
    EXPECT_EQ(steps.back(), "WhenUserAuthorized");
    EXPECT_TRUE(navigator->IsOpen(ViewKey::Lobby));
}

TEST_F(UserActionDispatcherTest, OutdatedClientStopsBeforeAnyManager)
{
    canPlay = false;
    Deliver(AuthorizeReply());
    // The version is handed over first because the answer to CanPlay decides whether anything else
    // is read.
    EXPECT_THAT(steps, ElementsAre("Version"));
    // The same text is expected at two levels, once as a plain log line and once as a warning.
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Log, "Authorized successful"));
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "Authorized successful"));
    EXPECT_FALSE(navigator->IsOpen(ViewKey::Lobby));
}

// A refused reply's action code and the warning it has to log.
struct RefusedSignInCase {
    const char* code;
    const char* warning;
};

class RefusedSignInTest : public UserActionDispatcherTest, public testing::WithParamInterface<RefusedSignInCase> {};

// A refused device check or authorization used to leave the player on "Connecting" for good.
TEST_P(RefusedSignInTest, IsLoggedAndOffersARetryOfTheWholeSignIn)
{
    Deliver(json { { "_c", GetParam().code }, { "result", 1 } });
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, GetParam().warning));
    ASSERT_TRUE(navigator->IsOpen(ViewKey::Alert));
    // The pointer form of any_cast gives null when the extras hold another type, so the check
    // below fails cleanly instead of throwing.
    const auto* alert = std::any_cast<qb::AlertExtras>(&navigator->Find(ViewKey::Alert)->Extras());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Title, "Sign-in failed");
    EXPECT_EQ(alert->AcceptLabel, "Retry");
    // The alert cannot be dismissed, which makes Retry the only way on from it.
    EXPECT_FALSE(alert->IsClosable);
    // Calls what the button would call. The retry goes to the session as a restart of the sign-in
    // and not as a repeat of the one refused request.
    alert->AcceptCallback();
    EXPECT_EQ(session->Count("RestartSignIn"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Replies, RefusedSignInTest,
    testing::Values(RefusedSignInCase { "re_0", "User doesn't exist!" }, RefusedSignInCase { "us_2", "Authorization failed" }),
    [](const auto& info) { return std::string(info.param.code) == "re_0" ? "DeviceCheck" : "Authorize"; });

TEST_F(UserActionDispatcherTest, ReplyBrokenPartWayKeepsWhatWasReadAndOffersARetry)
{
    // The retry at the end is checked on the server, so this test needs a live connection although
    // the reply itself is handed over directly.
    ConnectAndWait();
    auto reply = AuthorizeReply();
    // The gifts come right after the inbox in the order of the parts, so "Inbox" is the last step
    // that can still happen.
    reply.erase("gift_list");
    Deliver(reply);
    EXPECT_EQ(steps.back(), "Inbox"); // the managers before the broken part keep their data
    EXPECT_FALSE(authorized);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Reply us_2 could not be read"));
    ASSERT_TRUE(navigator->IsOpen(ViewKey::Alert));
    auto* alert = std::any_cast<qb::AlertExtras>(&navigator->Find(ViewKey::Alert)->Extras());
    ASSERT_NE(alert, nullptr);
    // This alert spells its label in capitals, unlike the one for a refused sign-in, so the two
    // cases can be told apart.
    EXPECT_EQ(alert->AcceptLabel, "RETRY");

    alert->AcceptCallback();
    // Accepting sends a new device check, so the sign-in starts over from there and does not
    // repeat us_2.
    ASSERT_TRUE(server.WaitFor([&] { return server.CountReceived("re_0") == 1; }));
}

TEST_F(UserActionDispatcherTest, DeviceCheckReadsTheAccountAndSkipsAFailure)
{
    Deliver(json { { "_c", "re_0" }, { "result", 1 } });
    EXPECT_FALSE(deviceUser);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "User doesn't exist!"));

    // "fb_uid" is null, while the Firebase id and the signup source are missing. Null and missing
    // ids both end up empty, and the missing source becomes "none".
    Deliver(json { { "_c", "re_0" }, { "result", 0 }, { "id", 1000 }, { "fb_uid", nullptr }, { "username", "Guest1000" },
        { "guest", true }, { "a_key", "k" } });
    ASSERT_TRUE(deviceUser);
    EXPECT_EQ(deviceUser->ProfileId, 1000);
    EXPECT_FALSE(deviceUser->FbUid);
    EXPECT_FALSE(deviceUser->FirebaseUid);
    EXPECT_EQ(deviceUser->SignupSource, "none");
}

// A result code and the shutdown it causes; no reason means that the network must stay up.
struct ReconnectCase {
    int result;
    std::optional<qb::ShutdownReason> reason;
};

class ReconnectReplyTest : public UserActionDispatcherTest, public testing::WithParamInterface<ReconnectCase> {};

TEST_P(ReconnectReplyTest, FailureCodesShutDownWithTheirReason)
{
    Deliver(json { { "_c", "sy_4" }, { "result", GetParam().result } });
    if (GetParam().reason) {
        EXPECT_TRUE(network->IsShutdown());
        EXPECT_EQ(network->LastShutdownReason(), *GetParam().reason);
    } else {
        EXPECT_FALSE(network->IsShutdown());
        // The text can be fixed because 80008006 is the only case without a reason.
        EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Reconnect result 80008006 is not handled."));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReconnectReplyTest,
    testing::Values(ReconnectCase { 80008001, qb::ShutdownReason::GENERIC_AUTH_PROBLEM },
        ReconnectCase { 80008002, qb::ShutdownReason::TimedOut }, ReconnectCase { 80008003, qb::ShutdownReason::UserBanned },
        ReconnectCase { 80008004, qb::ShutdownReason::UserNotFound },
        ReconnectCase { 80008005, qb::ShutdownReason::DuplicateSession }, ReconnectCase { 80008006, std::nullopt }),
    [](const auto& info) { return "Result" + std::to_string(info.param.result); });

TEST_F(UserActionDispatcherTest, ResumedSessionAtATableSyncsItOnce)
{
    session->authorized = true;
    ConnectAndWait();
    // Set by hand, so that the check after the reply shows that the reply cleared it.
    network->SetIsReconnecting(true);
    // "in_table" is null and still means that the player sits at a table: the key's presence
    // counts. So the client asks for a sync with g_12 and does not return to the lobby.
    Deliver(json { { "_c", "sy_4" }, { "result", 0 }, { "chips", 777 }, { "in_table", nullptr } });
    EXPECT_FALSE(network->IsReconnecting());
    EXPECT_EQ(reconnectChips, 777);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "ReturnToLobby"), 0);
    ASSERT_TRUE(server.WaitFor([&] { return server.CountReceived("g_12") == 1; }));

    // The same success without "in_table" sends the player back to the lobby. It carries no chips,
    // which a reply may leave out.
    Deliver(json { { "_c", "sy_4" }, { "result", 0 } });
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "ReturnToLobby"), 1);
}

}
