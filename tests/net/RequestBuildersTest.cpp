/*
 * Pins down the exact JSON text of the requests built by the service classes. A ROW pairs a call
 * with its expected text; GoldenRequestTest runs the call on an authorized connection and compares
 * what the server received, so field order, null values and escapes count. BuilderRulesTest takes
 * what does not fit one call and one text: calls that send nothing, order ids that change, and a
 * proof shared by two requests. The sample values at the top are repeated in the expected texts,
 * so the two have to change together.
 */
#include "engine/Application.h"
#include "NetworkFixture.h"

#include "net/AdminServices.h"
#include "net/ChallengeServices.h"
#include "net/InboxServices.h"
#include "net/LeagueServices.h"
#include "net/LevelServices.h"
#include "net/LobbyServices.h"
#include "net/TableServices.h"
#include "net/UserServices.h"


namespace qb::test {
namespace {

using nlohmann::ordered_json;

// A local type is enough because the builders are templates that read Id; the tests need no real
// table or saloon records.
struct Record {
    int Id;
};

struct Claim {
    ordered_json ToJson() const
    {
        // In nlohmann::json a brace list made up of pairs that start with a string becomes an
        // object, other lists become arrays. So { 13 } gives [13], and the extra braces around id
        // and cards make groups an array of one object.
        return { { "groups", { { { "id", 0 }, { "cards", { 1, 2, 3 } } } } }, { "thrown", 40 }, { "deadwood", { 13 } },
            { "is_gin", false } };
    }
};

const ordered_json FacebookData { { "uid", "fb1" }, { "name", "Ann" }, { "email", nullptr } };
// Belongs to player 1234 and pre 5f0c2a, the arguments in the SignIn rows. As a literal it makes
// the rows fail when the computation changes.
const std::string Proof = "1234.ef0d92d0771c0ee00ac9c26bf0820dd8";
// Start of the us_2 text, ending in a comma so that a row adds its auth_type and the closing
// brace. Proof has to be defined above it, since such objects are initialized in order of
// definition within a file.
const std::string Authorize = R"({"_c":"us_2","pl_id":1234,"name":"Ann","pre":"5f0c2a","scrt":")" + Proof
    + R"(","plat":2,"ver":")" + engine::Application::Version()
    + R"(","v_c":92,"p_token":null,"dev_info":"Quillbrook:Desktop","email":null,"device_id":"device-7f3a",)";

struct GoldenRequest {
    const char* name;
    std::function<void(FakeSession&)> send;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup and prints the row name on failure; without
// it the struct would be shown as raw bytes.
void PrintTo(const GoldenRequest& row, std::ostream* out) { *out << row.name; }

class GoldenRequestTest : public NetworkTest, public testing::WithParamInterface<GoldenRequest> {};

TEST_P(GoldenRequestTest, SendsExactlyThisText)
{
    // Without it the rows outside the sign-in group would be held back and the wait below would
    // fail.
    session->authorized = true;
    ConnectAndWait();
    GetParam().send(*session);
    ASSERT_TRUE(server.WaitFor([&] { return server.ReceivedTexts().size() == 1; }));
    EXPECT_EQ(server.ReceivedTexts()[0], GetParam().text);
}

// The preprocessor splits arguments at commas outside parentheses, so a row that sets session data
// first wraps the whole sequence in parentheses; the comma operator then runs it from left to
// right. The lambda captures nothing, so named objects used by a call have to be at namespace
// scope or come from s.
#define ROW(name, call, text) GoldenRequest { name, [](FakeSession& s) { (void)s; call; }, text }

INSTANTIATE_TEST_SUITE_P(Table, GoldenRequestTest, testing::Values(
    ROW("SyncTable", TableServices::SyncTable(), R"({"_c":"g_12"})"),
    ROW("Pass", TableServices::Pass(), R"({"_c":"g_3"})"),
    ROW("TakeDiscard", TableServices::TakeDiscard(7), R"({"_c":"g_4","card_id":7})"),
    ROW("TakeStack", TableServices::TakeStack(), R"({"_c":"g_5"})"),
    ROW("Throw", TableServices::Throw(12), R"({"_c":"g_6","card_id":12})"),
    ROW("Idle", TableServices::Idle(), R"({"_c":"g_7"})"),
    ROW("Finish", TableServices::Finish(Claim {}),
        R"({"_c":"g_8","data":{"groups":[{"id":0,"cards":[1,2,3]}],"thrown":40,"deadwood":[13],"is_gin":false}})"),
    ROW("ResumeGame", TableServices::ResumeGame(), R"({"_c":"tb_1"})"),
    ROW("Leave", TableServices::Leave(), R"({"_c":"tb_2"})"),
    ROW("SendChat", TableServices::SendChat("\xC3\x87" "a va"), R"({"_c":"tb_6","text":"\u00C7a va"})"),
    ROW("SendEmoji", TableServices::SendEmoji(3), R"({"_c":"tb_7","e_id":3})"),
    ROW("SendGift", TableServices::SendGift(9, 4), R"({"_c":"tb_3","pl_id":9,"gift_id":4})"),
    ROW("SendGiftWithoutId", TableServices::SendGift(9, std::nullopt), R"({"_c":"tb_3","pl_id":9,"gift_id":null})"),
    ROW("InvitePlayer", TableServices::InvitePlayer(9), R"({"_c":"tb_11","pl_id":9})"),
    ROW("InviteBot", TableServices::InviteBot(), R"({"_c":"tb_20"})")),
    [](const auto& info) { return std::string(info.param.name); });

const Record Table77 { 77 }, Saloon2 { 2 }, Template11 { 11 }, Vault8 { 8 }, MegaSpin2 { 2 };

// JoinTable has to send the same text for a record and for a bare id. PlayNow leaves out range_max
// when none is given, and 5000000000 is above 4294967295, the largest 32-bit value, so the range
// needs 64 bits.
INSTANTIATE_TEST_SUITE_P(Lobby, GoldenRequestTest, testing::Values(
    ROW("GetPlayersInSaloon", LobbyServices::GetPlayersInSaloon(), R"({"_c":"lo_1"})"),
    ROW("JoinSaloon", LobbyServices::JoinSaloon(2), R"({"_c":"lo_2","saloon_id":2})"),
    ROW("JoinTableRecord", LobbyServices::JoinTable(&Table77), R"({"_c":"lo_3","table_id":77,"sit":true})"),
    ROW("JoinTableId", LobbyServices::JoinTable(77), R"({"_c":"lo_3","table_id":77,"sit":true})"),
    ROW("GetTableList", LobbyServices::GetTableList(&Saloon2), R"({"_c":"lo_6","saloon_id":2})"),
    ROW("PlayNow", LobbyServices::PlayNow(1000), R"({"_c":"lo_8","sit":true,"range_min":1000})"),
    ROW("PlayNowRange", LobbyServices::PlayNow(1000, 5000000000), R"({"_c":"lo_8","sit":true,"range_min":1000,"range_max":5000000000})"),
    ROW("JoinMatchMaking", LobbyServices::JoinMatchMaking(Template11), R"({"_c":"lo_11","gt_id":11})"),
    ROW("LeaveMatchMaking", LobbyServices::LeaveMatchMaking(Template11), R"({"_c":"lo_13","gt_id":11})"),
    ROW("MatchWithBot", LobbyServices::MatchWithBot(Template11), R"({"_c":"lo_14","gt_id":11})"),
    ROW("PlayerReady", LobbyServices::PlayerReady(), R"({"_c":"lo_15"})")),
    [](const auto& info) { return std::string(info.param.name); });

// With both kinds of data set, re_0 carries fb_data and no fire_data. Account data that is not set
// is left out, while a missing device id is sent as null. In us_2 auth_type is 1 for a guest, 2
// for Facebook and 3 for Firebase.
INSTANTIATE_TEST_SUITE_P(SignIn, GoldenRequestTest, testing::Values(
    ROW("CheckDeviceGuest", UserServices::CheckDeviceUser(), R"({"_c":"re_0","device_id":"device-7f3a","plat":2})"),
    ROW("CheckDeviceFacebookWins", (s.facebook = FacebookData, s.firebase = ordered_json { { "fire_uid", "u1" }, { "fire_token", "t1" } },
        UserServices::CheckDeviceUser()),
        R"({"_c":"re_0","device_id":"device-7f3a","fb_data":{"uid":"fb1","name":"Ann","email":null},"plat":2})"),
    ROW("CheckDeviceFirebase", (s.firebase = ordered_json { { "fire_uid", "u1" }, { "fire_token", "t1" } }, UserServices::CheckDeviceUser()),
        R"({"_c":"re_0","device_id":"device-7f3a","fire_data":{"fire_uid":"u1","fire_token":"t1"},"plat":2})"),
    ROW("CheckDeviceWithoutDeviceId", (s.deviceId.reset(), UserServices::CheckDeviceUser()), R"({"_c":"re_0","device_id":null,"plat":2})"),
    ROW("AuthorizeGuest", UserServices::Authorize("5f0c2a", 1234, "Ann", 2, std::nullopt), Authorize + R"("auth_type":1})"),
    ROW("AuthorizeFacebook", (s.signedInWithFacebook = true, s.facebook = FacebookData,
        UserServices::Authorize("5f0c2a", 1234, "Ann", 2, std::nullopt)),
        Authorize + R"("auth_type":2,"fb_data":{"uid":"fb1","name":"Ann","email":null}})"),
    ROW("AuthorizeFirebase", (s.signedInWithFirebase = true, s.firebaseToken = "tok",
        UserServices::Authorize("5f0c2a", 1234, "Ann", 2, std::nullopt)),
        Authorize + R"("auth_type":3,"fire_token":"tok"})"),
    ROW("Reconnect", UserServices::Reconnect("5f0c2a", 1234),
        R"({"_c":"sy_4","pl_id":1234,"pre":"5f0c2a","scrt":")" + Proof + R"(","ch_id":"ch-1"})")),
    [](const auto& info) { return std::string(info.param.name); });

// A missing optional argument drops its field here: SpinLuckyWheel() sends no mega_spin_id and
// LinkFacebookWithGuest(std::nullopt) no fb_data. ContactUs takes the email first but writes
// message first. CreateMobileOrder has no row because its order id differs between calls.
INSTANTIATE_TEST_SUITE_P(User, GoldenRequestTest, testing::Values(
    ROW("PreAuth", UserServices::PreAuth(), R"({"_c":"us_0"})"),
    ROW("RefreshChips", UserServices::RefreshChips(), R"({"_c":"us_3"})"),
    ROW("GetProfile", UserServices::GetProfile(9), R"({"_c":"us_4","pl_id":9})"),
    ROW("RefreshGems", UserServices::RefreshGems(), R"({"_c":"us_5"})"),
    ROW("SendFriendRequest", UserServices::SendFriendRequest(9), R"({"_c":"us_6","pl_id":9})"),
    ROW("ClaimReward", UserServices::ClaimReward(5), R"({"_c":"us_13","id":5})"),
    ROW("GetRewards", UserServices::GetRewards(), R"({"_c":"us_14"})"),
    ROW("ContactUs", UserServices::ContactUs("a@b.c", "Hi"), R"({"_c":"us_15","message":"Hi","email":"a@b.c","device_id":"device-7f3a"})"),
    ROW("UpdateSettings", UserServices::UpdateSettings(63), R"({"_c":"us_18","s":63})"),
    ROW("ConfirmFriendRequest", UserServices::ConfirmFriendRequest(4), R"({"_c":"us_23","request_id":4})"),
    ROW("DenyFriendRequest", UserServices::DenyFriendRequest(4), R"({"_c":"us_24","request_id":4})"),
    ROW("GetFriendRequests", UserServices::GetFriendRequests(), R"({"_c":"us_25"})"),
    ROW("UpdateAvatar", UserServices::UpdateAvatar(6), R"({"_c":"us_30","avatar_id":6})"),
    ROW("UnlockVault", UserServices::UnlockVault(Vault8), R"({"_c":"us_32","vault_id":8})"),
    ROW("DeleteUserAccount", UserServices::DeleteUserAccount(), R"({"_c":"us_34"})"),
    ROW("BreakPiggy", UserServices::BreakPiggy(), R"({"_c":"us_36"})"),
    ROW("ClaimDailyBonus", UserServices::ClaimDailyBonus(), R"({"_c":"us_38"})"),
    ROW("SpinLuckyWheelFree", UserServices::SpinLuckyWheel(), R"({"_c":"us_39"})"),
    ROW("SpinLuckyWheelMega", UserServices::SpinLuckyWheel(&MegaSpin2), R"({"_c":"us_39","mega_spin_id":2})"),
    ROW("WatchWinRewardCompleted", UserServices::WatchWinRewardCompleted(), R"({"_c":"us_40"})"),
    ROW("ClaimDailyBonusAdReward", UserServices::ClaimDailyBonusAdReward(), R"({"_c":"us_43"})"),
    ROW("ChangeUsername", UserServices::ChangeUsername("Bo"), R"({"_c":"re_6","username":"Bo"})"),
    ROW("LinkFacebookWithGuest", UserServices::LinkFacebookWithGuest(FacebookData),
        R"({"_c":"re_7","fb_data":{"uid":"fb1","name":"Ann","email":null}})"),
    ROW("LinkFacebookWithoutSession", UserServices::LinkFacebookWithGuest(std::nullopt), R"({"_c":"re_7"})"),
    ROW("LinkWithFirebase", UserServices::LinkWithFirebase("tok"), R"({"_c":"re_8","fire_token":"tok"})"),
    ROW("OpenChest", UserServices::OpenChest(3), R"({"_c":"che_1","user_chest_id":3})"),
    ROW("UnlockChest", UserServices::UnlockChest(3), R"({"_c":"che_2","user_chest_id":3})"),
    ROW("VerifyAndroidPurchase", UserServices::VerifyAndroidPurchase("o", "p", "d", "s", "t"),
        R"({"_c":"ia_3","o_id":"o","p_id":"p","js_d":"d","sign":"s","t_id":"t"})"),
    ROW("VerifyIOSPurchase", UserServices::VerifyIOSPurchase("o", "p", "r", "t"), R"({"_c":"ia_4","o_id":"o","p_id":"p","rcpt":"r","t_id":"t"})"),
    ROW("UpdatePushToken", UserServices::UpdatePushToken("pt"), R"({"_c":"mo_2","p_token":"pt"})"),
    ROW("ClaimReferralCode", UserServices::ClaimReferralCode("AB12"), R"({"_c":"rf_1","code":"AB12"})")),
    [](const auto& info) { return std::string(info.param.name); });

// ClaimReward exists in two services: here it sends cha_2, in the User rows us_13, both with the
// reward in id, so a mix-up shows in the code alone.
INSTANTIATE_TEST_SUITE_P(Progression, GoldenRequestTest, testing::Values(
    ROW("LeagueGetProgress", LeagueServices::GetProgress(), R"({"_c":"lea_1"})"),
    ROW("LeagueGetCups", LeagueServices::GetCups("Ann"), R"({"_c":"lea_2","username":"Ann"})"),
    ROW("LeagueReadResult", LeagueServices::ReadLeagueResult(5), R"({"_c":"lea_3","result_id":5})"),
    ROW("LeagueDismissWelcome", LeagueServices::DismissLeagueWelcome(), R"({"_c":"lea_4"})"),
    ROW("ClaimLevelRewards", LevelServices::ClaimLevelRewards(), R"({"_c":"le_1"})"),
    ROW("GetUnclaimedLevelRewards", LevelServices::GetUnclaimedLevelRewards(), R"({"_c":"le_2"})"),
    ROW("GetInbox", InboxServices::GetInbox(), R"({"_c":"in_1"})"),
    ROW("MarkAsRead", InboxServices::MarkAsRead(3), R"({"_c":"in_2","id":3})"),
    ROW("ChallengeClaimReward", ChallengeServices::ClaimReward(4), R"({"_c":"cha_2","id":4})"),
    ROW("SendAnnouncement", AdminServices::SendAnnouncement("T", "M"), R"({"_c":"ad_1","title":"T","message":"M"})"),
    ROW("UpdateServer", AdminServices::UpdateServer(), R"({"_c":"ad_2"})"),
    ROW("PauseServer", AdminServices::PauseServer(), R"({"_c":"ad_3"})")),
    [](const auto& info) { return std::string(info.param.name); });

#undef ROW

class BuilderRulesTest : public NetworkTest {
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        // Set before the test body runs, because the g_7 marker in SentBy would otherwise be held
        // back.
        session->authorized = true;
        ConnectAndWait();
    }
    // Sends a marker after the action, so that nothing arriving before it proves nothing was sent.
    std::vector<std::string> SentBy(const std::function<void()>& action)
    {
        // Cleared first, so that the wait below counts one g_7 even when a test calls SentBy
        // again; the action itself must not call Idle.
        server.ClearReceived();
        action();
        TableServices::Idle();
        EXPECT_TRUE(server.WaitFor([&] { return server.CountReceived("g_7") == 1; }));
        auto texts = server.ReceivedTexts();
        texts.pop_back();
        return texts;
    }
};

TEST_F(BuilderRulesTest, RequestsWithoutARecordOrDuringTheTutorialSendNothing)
{
    // A typed null pointer, because a bare nullptr gives the templates no record type to deduce.
    const Record* none = nullptr;
    // SyncTable sends g_12 in the Table rows, so it is this flag that silences it here.
    session->inTutorial = true;
    EXPECT_TRUE(SentBy([&] {
        TableServices::SyncTable();
        LobbyServices::JoinTable(none);
        LobbyServices::GetTableList(none);
        UserServices::RefreshCurrencies();
        UserServices::BugReport("1,2", "two cards");
        UserServices::SyncPlayReward();
    }).empty());
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "tableData is null at GetTableList"));
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "SaloonData is null at GetTableList"));
}

// Accepts 36 characters in groups of 8-4-4-4-12: hyphens at indexes 8, 13, 18 and 23, and
// lower-case hex digits elsewhere, which makes 32 digits. Upper-case letters are refused.
bool IsGuid(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

TEST_F(BuilderRulesTest, EveryOrderGetsAFreshGuid)
{
    auto sent = SentBy([] {
        UserServices::CreateMobileOrder("chips_1");
        UserServices::CreateMobileOrder("chips_1");
    });
    ASSERT_EQ(sent.size(), 2u);
    std::vector<std::string> orders;
    for (const auto& text : sent) {
        // ordered_json keeps the order received. Plain json sorts its keys, and _c sorts before
        // o_id and p_id, so the check of the first key would pass whatever was sent first.
        const auto request = ordered_json::parse(text);
        EXPECT_EQ(request.begin().key(), "_c");
        EXPECT_EQ(request["_c"], "ia_1");
        EXPECT_EQ(request["p_id"], "chips_1");
        EXPECT_TRUE(IsGuid(request["o_id"])) << text;
        orders.push_back(request["o_id"]);
    }
    EXPECT_NE(orders[0], orders[1]);
}

TEST_F(BuilderRulesTest, TheProofIsTheSameInAuthorizeAndReconnect)
{
    auto sent = SentBy([] {
        // The negative id shows that the sign goes into the proof, before the dot. Both requests
        // must carry the same text for the same id and pre.
        UserServices::Authorize("k", -7, "Ann", 2, std::nullopt);
        UserServices::Reconnect("k", -7);
    });
    ASSERT_EQ(sent.size(), 2u);
    const std::string proof = R"("scrt":"-7.020803c6b468b0f7134c7e75b08b5d5e")";
    EXPECT_NE(sent[0].find(proof), std::string::npos);
    EXPECT_NE(sent[1].find(proof), std::string::npos);
}

}
}
