// Purchases over TCP against the development server with the local store: a guest signs
// in, opens the shop from the lobby's header and buys as a player taps; the server
// verifies the store's receipts and sends the balances. A restart in the middle of a
// purchase is a new client on the same preferences.
#include "account/AccountAnswers.h"
#include "account/LoginView.h"
#include "account/UserManager.h"
#include "devserver/DevServer.h"
#include "economy/DailyBonusView.h"
#include "economy/EconomyActionDispatcher.h"
#include "economy/LobbyEconomyAnswer.h"
#include "economy/ShopDialogs.h"
#include "economy/ShopManager.h"
#include "economy/PiggyBankView.h"
#include "economy/ShopView.h"
#include "economy/chests/ChestManager.h"
#include "economy/wheel/LuckyWheelManager.h"
#include "economy/wheel/LuckyWheelView.h"
#include "devserver/handlers/Economy.h"
#include "ui/CountdownText.h"
#include "engine/Application.h"
#include "engine/BuildScope.h"
#include "engine/MainThread.h"
#include "engine/ManualClock.h"
#include "engine/PlayerPrefs.h"
#include "lobby/LobbyActionDispatcher.h"
#include "lobby/LobbyChests.h"
#include "lobby/LobbyFixture.h"
#include "lobby/LobbyManager.h"
#include "lobby/LobbyNeighbours.h"
#include "lobby/LobbyScreen.h"
#include "lobby/LobbyTableList.h"
#include "lobby/LobbyView.h"
#include "net/ConnectionScreens.h"
#include "net/NetworkManager.h"
#include "net/UserActionDispatcher.h"
#include "platform/LocalAppleSignIn.h"
#include "platform/LocalBilling.h"
#include "platform/LocalIdentityService.h"
#include "platform/LocalSocialNetwork.h"
#include "protocol/NetworkSettings.h"
#include "support/NavigatorRig.h"
#include "support/ScriptedMatch.h"
#include "support/UiInput.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/GameManager.h"
#include "table/model/TableAnswers.h"
#include "table/model/TurnController.h"
#include "ui/AlertView.h"
#include "ui/LoaderView.h"
#include "ui/NavigatorQuestions.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace qb::test {
namespace {

using json = nlohmann::json;
using platform::LocalBilling;

class StandInScreen final : public View {
public:
    void Initialize() override {}
    void Reopened() override {}
};

class EconomyIntegrationTest : public testing::Test {
protected:
    void SetUp() override
    {
        preferences = std::filesystem::temp_directory_path() / ("qb-economy-tcp-" + std::to_string(::getpid()) + ".json");
        std::filesystem::remove(preferences);
        ASSERT_TRUE(server.Start());
        Build();
        clock.Step();
    }

    void TearDown() override
    {
        engine::Application::ResetForTests();
        engine::MainThread::Drain();
        platform::SocialNetwork::Install(nullptr);
        platform::IdentityService::Install(nullptr);
        platform::AppleSignIn::Install(nullptr);
        server.Stop();
        std::filesystem::remove(preferences);
    }

    // The client's start: its systems, the lobby and the economy's screens, the login first.
    void Build()
    {
        engine::Application::ResetForTests();
        engine::PlayerPrefs::Open(preferences);
        platform::SocialNetwork::Install(std::make_shared<platform::LocalSocialNetwork>());
        platform::IdentityService::Install(std::make_shared<platform::LocalIdentityService>());
        platform::AppleSignIn::Install(std::make_shared<platform::LocalAppleSignIn>());
        auto local = std::make_shared<LocalBilling>();
        store = local.get();
        platform::Billing::Install(local);
        AccountSessionSeam.Install(std::make_shared<AccountSessionAnswer>());
        ConnectionScreensSeam.Install(std::make_shared<NavigatorConnectionScreens>());
        NavigatorAccountSeam.Install(std::make_shared<AccountNavigatorAnswer>());
        LobbyNeighboursSeam.Install(std::make_shared<ScriptedLobbyNeighbours>());
        LobbyEconomySeam.Install(std::make_shared<LobbyEconomyAnswer>());
        AccountRepliesSeam.Install(std::make_shared<AccountRepliesAnswer>());
        TableRepliesSeam.Install(std::make_shared<TableModelReplies>());
        TableResetSeam.Install(std::make_shared<TableModelReset>());
        TutorialModeSeam.Install(std::make_shared<TableTutorialMode>());

        auto* systems = engine::GameObject::Create("Systems");
        auto* network = systems->AddComponent<NetworkManager>();
        network->SetHostEnvironment(HostEnvironment::Localhost);
        network->SetPort(server.Port());
        systems->AddComponent<UserActionDispatcher>();
        systems->AddComponent<ActionDispatcher>();
        systems->AddComponent<LobbyActionDispatcher>();
        systems->AddComponent<EconomyActionDispatcher>();
        GameManager::Instance()->SetTurnController(systems->AddComponent<TurnController>());
        LobbyManager::Instance();
        ShopManager::Instance();
        ChestManager::Instance();
        LuckyWheelManager::Instance();

        engine::BuildScope scope; // as the first scene is built
        auto rig = NavigatorRig::Create();
        navigator = rig.navigator;
        auto* login = engine::GameObject::Create("Login", rig.pages)->AddComponent<LoginView>();
        login->SetKey(ViewKey::Login);
        navigator->AddView(login);
        lobbyView = BuildLobbyView(rig.pages);
        navigator->AddView(lobbyView);
        for (ViewKey key : { ViewKey::Table, ViewKey::Disconnected, ViewKey::Reconnect })
            AddScreen(key, rig.pages);
        navigator->AddView(BuildAlertView(rig.popups));
        navigator->AddView(BuildLoaderView(rig.popups));
        for (ViewKey key : { ViewKey::Toast, ViewKey::Welcome, ViewKey::Reward, ViewKey::CurrencyAddedView })
            AddScreen(key, rig.popups);
        navigator->AddView(BuildPiggyBankView(rig.popups));
        navigator->AddView(BuildPiggyBrokenView(rig.popups));
        navigator->AddView(BuildShopView(rig.popups));
        navigator->AddView(BuildPurchasedView(rig.popups));
        wheelView = BuildLuckyWheelView(rig.popups);
        navigator->AddView(wheelView);
        AddScreens(rig);
        navigator->SetStartingViewKey(ViewKey::Login);
    }

    // Screens a test needs besides the ones every test has.
    virtual void AddScreens(NavigatorRig&) {}

    void AddScreen(ViewKey key, engine::GameObject* canvas)
    {
        auto* screen = engine::GameObject::Create(ViewKeyName(key), canvas)->AddComponent<StandInScreen>();
        screen->SetKey(key);
        navigator->AddView(screen);
    }

    bool StepUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            clock.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return true;
    }

    // Signed in, the lobby shows the saloon that suits the balance, with its table list closed.
    void SignInToTheLobby()
    {
        ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->IsAuthorized && navigator->IsOpen(ViewKey::Lobby); }));
        ASSERT_TRUE(StepUntil([&] { return LobbyManager::Instance()->CurrentSaloon != nullptr; }));
        clock.Advance(0.6);
        ASSERT_FALSE(lobbyView->lobbyTableScrollerPopup->Owner()->ActiveInHierarchy());
    }

    void SignInAndOpenTheShop()
    {
        SignInToTheLobby();
        ASSERT_TRUE(Tap("BuyChips"));
        ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Shop); }));
        clock.Advance(1); // the tiles pop in
        ASSERT_EQ(ShopManager::Instance()->BuyableChipProducts.size(), 6u);
        ASSERT_TRUE(ShopManager::Instance()->BuyableChipProducts[0]->IsLinked());
    }

    int ServerGems()
    {
        int gems = -1;
        const int id = UserManager::Instance()->ProfileId;
        server.WithState([&](devserver::ServerState& state) {
            if (auto* account = state.accounts.Find(id))
                gems = account->gems;
        });
        return gems;
    }

    int64_t ServerChips()
    {
        int64_t chips = -1;
        const int id = UserManager::Instance()->ProfileId;
        server.WithState([&](devserver::ServerState& state) {
            if (auto* account = state.accounts.Find(id))
                chips = account->chips;
        });
        return chips;
    }

    // Taps the Buy button of the index-th chip tile.
    void TapChipTile(size_t index)
    {
        auto* tiles = FindObject("Tiles");
        ASSERT_NE(tiles, nullptr);
        ASSERT_GT(tiles->ChildCount(), index);
        TapAt(ScreenCenterOf(tiles->Child(index)->Find("Buy")));
    }

    // Sends a request on the client's connection and waits until the server has it.
    void Send(const ServerRequest& request)
    {
        const auto before = server.CountReceived(request.Code());
        NetworkManager::Instance()->SendRequest(request);
        ASSERT_TRUE(StepUntil([&] { return server.CountReceived(request.Code()) > before; }));
        server.Settle();
        clock.Step(3);
    }

    std::vector<json> Verifications()
    {
        std::vector<json> sent;
        for (const auto& message : server.Received())
            if (message.value("_c", "") == "ia_3")
                sent.push_back(message);
        return sent;
    }

    devserver::DevServer server { { .proofKey = std::string(NetworkSettings::DevelopmentProofKey) } };
    std::filesystem::path preferences;
    engine::ManualClock clock { 0.05 };
    engine::ConsoleCapture console;
    ViewManager* navigator { nullptr };
    LobbyView* lobbyView { nullptr };
    LuckyWheelView* wheelView { nullptr };
    LocalBilling* store { nullptr };
};

TEST_F(EconomyIntegrationTest, AChipPurchaseIsVerifiedFinishedAndTheBalanceIsTheServers)
{
    SignInAndOpenTheShop();
    const int64_t before = ServerChips();
    TapChipTile(1);
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Purchased) && !navigator->IsOpen(ViewKey::Loader); }));
    ASSERT_EQ(store->Finished().size(), 1u);
    EXPECT_EQ(store->Finished()[0]->VerificationState, platform::ReceiptVerificationState::Success);
    EXPECT_EQ(ServerChips(), before + 150000);
    ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->Chips() == ServerChips(); }));
    ASSERT_TRUE(Tap("Accept"));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Reward); }));
}

TEST_F(EconomyIntegrationTest, TwoPurchasesInOnePassAreEachVerifiedWithTheirOwnOrder)
{
    SignInAndOpenTheShop();
    const int64_t before = ServerChips();
    TapChipTile(0);
    TapChipTile(2);
    ASSERT_TRUE(StepUntil([&] { return store->Finished().size() == 2; }));
    std::set<std::string> orders;
    for (const auto& verification : Verifications()) {
        ASSERT_TRUE(verification.at("o_id").is_string());
        orders.insert(verification.at("o_id").get<std::string>());
    }
    EXPECT_EQ(orders.size(), 2u);
    for (const auto& finished : store->Finished())
        EXPECT_EQ(finished->VerificationState, platform::ReceiptVerificationState::Success);
    EXPECT_EQ(ServerChips(), before + 25000 + 400000);
    ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->Chips() == ServerChips(); }));
}

TEST_F(EconomyIntegrationTest, AForgedReceiptIsRefusedAndFinishedUnverified)
{
    SignInAndOpenTheShop();
    const int64_t before = ServerChips();
    store->QueueOutcome(LocalBilling::Outcome::PurchaseWithForgedReceipt);
    TapChipTile(0);
    ASSERT_TRUE(StepUntil([&] { return store->Finished().size() == 1 && !navigator->IsOpen(ViewKey::Loader); }));
    EXPECT_EQ(store->Finished()[0]->VerificationState, platform::ReceiptVerificationState::Failed);
    EXPECT_FALSE(navigator->IsOpen(ViewKey::Purchased));
    EXPECT_EQ(ServerChips(), before);
    EXPECT_EQ(UserManager::Instance()->Chips(), before);
}

TEST_F(EconomyIntegrationTest, DeferredAndRefundedPurchasesPayNothingAndLeaveNoLoader)
{
    SignInAndOpenTheShop();
    const int64_t before = ServerChips();
    for (auto outcome : { LocalBilling::Outcome::Defer, LocalBilling::Outcome::Refund }) {
        const int purchases = store->Purchases();
        store->QueueOutcome(outcome);
        TapChipTile(0);
        ASSERT_TRUE(StepUntil([&] { return store->Purchases() == purchases + 1 && !navigator->IsOpen(ViewKey::Loader); }));
        clock.Advance(0.5);
    }
    EXPECT_TRUE(Verifications().empty());
    EXPECT_TRUE(store->Finished().empty());
    EXPECT_EQ(ServerChips(), before);
}

TEST_F(EconomyIntegrationTest, APurchaseLeftPendingAtExitIsVerifiedAtTheNextStart)
{
    SignInAndOpenTheShop();
    const int64_t before = ServerChips();
    TapChipTile(1);
    // The client quits as soon as the store has taken the payment, before any verdict.
    ASSERT_TRUE(StepUntil([&] { return store->GetPendingTransactions().size() == 1; }));
    const std::string transactionId = store->GetPendingTransactions()[0]->Id;
    const std::string orderId = *store->GetPendingTransactions()[0]->Payment.Tag;
    engine::PlayerPrefs::Save();
    Build();
    clock.Step();
    ASSERT_EQ(store->GetPendingTransactions().size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return store->Finished().size() == 1; }));
    EXPECT_EQ(store->Finished()[0]->Id, transactionId);
    EXPECT_EQ(store->Finished()[0]->VerificationState, platform::ReceiptVerificationState::Success);
    EXPECT_EQ(Verifications().back().at("o_id"), orderId);
    EXPECT_EQ(ServerChips(), before + 150000); // paid once, whichever run's verification came first
    ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->Chips() == ServerChips(); }));
}


TEST_F(EconomyIntegrationTest, AChestIsOpenedAfterItsTimeAndAnotherWithGemsWithTheServersBalances)
{
    std::chrono::minutes ahead { 0 };
    CountdownText::Now = [&] { return CountdownText::Clock::now() + ahead; };
    SignInToTheLobby();
    auto* chests = ChestManager::Instance();
    ASSERT_EQ(chests->UserChests().size(), 2u);
    // The bronze chest: start its unlock from the panel, then open it once its time is up.
    ASSERT_TRUE(Tap("ChestSlot0"));
    clock.Advance(0.6);
    ASSERT_TRUE(Tap("Start Unlock"));
    ASSERT_TRUE(StepUntil([&] { return chests->FindUserChestData(0)->IsUnlockInProgress(); }));
    ahead = std::chrono::minutes(16);
    server.WithState([](devserver::ServerState& state) {
        for (auto& [id, held] : devserver::EconomyFor(state).Accounts())
            for (auto& chest : held.chests)
                chest.readyAt = std::chrono::steady_clock::now();
    });
    clock.Advance(0.6);
    TapAt({ 20, 20 }); // the dimmed background beside the panel closes it
    clock.Advance(0.6);
    ASSERT_TRUE(Tap("ChestSlot0"));
    ASSERT_TRUE(StepUntil([&] { return chests->UserChests().size() == 1 && navigator->IsOpen(ViewKey::Reward); }));
    ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->Chips() == ServerChips(); }));
    EXPECT_GT(ServerChips(), 5000);

    // The silver chest: start it, then open it at once for gems.
    server.WithState([&](devserver::ServerState& state) { state.accounts.Find(UserManager::Instance()->ProfileId)->gems = 50; });
    clock.Advance(8);
    ASSERT_TRUE(Tap("ChestSlot1"));
    clock.Advance(0.6);
    ASSERT_TRUE(Tap("Start Unlock"));
    ASSERT_TRUE(StepUntil([&] { return chests->FindUserChestData(1)->IsUnlockInProgress(); }));
    clock.Advance(0.6);
    ASSERT_TRUE(Tap("Unlock Now"));
    ASSERT_TRUE(StepUntil([&] { return chests->UserChests().empty(); }));
    ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->Gems() == ServerGems() && ServerGems() < 50; }));
    ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->Chips() == ServerChips(); }));
    CountdownText::Now = [] { return CountdownText::Clock::now(); };
}

TEST_F(EconomyIntegrationTest, AWonMatchDropsAChestIntoTheFirstFreeSlotAsTheServerFillsIt)
{
    SignInToTheLobby();
    auto* chests = ChestManager::Instance();
    ASSERT_EQ(chests->UserChests().size(), 2u);
    const int me = UserManager::Instance()->ProfileId;
    ASSERT_TRUE(PlayScriptedMatch(server, me, 4, [&](const ServerRequest& move) { Send(move); }));
    ASSERT_TRUE(StepUntil([&] { return chests->UserChests().size() == 3; }));

    const auto& ending = GameManager::Instance()->Session().LastEndingResponse;
    ASSERT_TRUE(ending && ending->ChestDropResult);
    EXPECT_FALSE(ending->ChestDropResult->AreSlotsFull);
    server.WithState([&](devserver::ServerState& state) {
        const auto& held = devserver::EconomyFor(state).ChestsOf(me);
        ASSERT_EQ(held.size(), 3u);
        EXPECT_EQ(held.back().index, 2) << "the first free slot";
        EXPECT_EQ(held.back().chestId, ending->ChestDropResult->ChestId);
        for (const auto& chest : held) {
            const auto shown = chests->FindUserChestData(chest.index);
            ASSERT_NE(shown, nullptr) << "slot " << chest.index;
            EXPECT_EQ(shown->Id, chest.id);
            EXPECT_EQ(shown->ChestId, chest.chestId);
        }
    });
    EXPECT_TRUE(chests->FindUserChestData(2)->IsNew);
    EXPECT_FALSE(chests->FindUserChestData(0)->IsNew);
    EXPECT_TRUE(console.ContainsText("DROPPED CHEST ID = "));

    navigator->Show(ViewKey::Lobby);
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Lobby); }));
    clock.Step(2);
    auto* slot = FindObject("ChestSlot2")->GetComponent<LobbyChestItem>();
    EXPECT_EQ(slot->CurrentState(), ChestState::Locked);
    EXPECT_FALSE(slot->Chest()->IsNew) << "the slot has shown its arrival";
}

TEST_F(EconomyIntegrationTest, ThePiggyBankIsBrokenBoughtAndCrackedForTheServersChips)
{
    SignInToTheLobby();
    const int64_t before = ServerChips();
    ASSERT_TRUE(Tap("Piggy Bank"));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::PiggyBank); }));
    clock.Advance(3);
    ASSERT_TRUE(Tap("Break"));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::PiggyBroken); }));
    EXPECT_EQ(ServerChips(), before + 150000);
    clock.Advance(1);
    for (int tap = 0; tap < 5; ++tap) {
        ASSERT_TRUE(Tap("Tap Area"));
        clock.Advance(0.6);
    }
    ASSERT_TRUE(StepUntil([&] { return !navigator->IsOpen(ViewKey::PiggyBroken) && navigator->IsOpen(ViewKey::Reward); }));
    ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->Chips() == ServerChips(); }));
    EXPECT_EQ(ShopManager::Instance()->PiggyBank->Deposit, 0);
}

TEST_F(EconomyIntegrationTest, TheFreeWheelAndABoughtMegaSpinPayTheServersChips)
{
    SignInToTheLobby();
    // A player who has played the ten tables the free wheel asks for.
    server.WithState([&](devserver::ServerState& state) { state.accounts.Find(UserManager::Instance()->ProfileId)->played = 10; });
    UserManager::Instance()->SetTablesPlayed(10);
    ASSERT_TRUE(Tap("Lucky Wheel"));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::LuckyWheel); }));
    clock.Advance(1.5);
    ASSERT_TRUE(LuckyWheelManager::Instance()->IsFreeLuckyWheelAvailable());
    const int64_t before = ServerChips();
    ASSERT_TRUE(Tap("Free Spin"));
    ASSERT_TRUE(StepUntil([&] { return ServerChips() > before && UserManager::Instance()->Chips() == ServerChips(); }));
    EXPECT_FALSE(LuckyWheelManager::Instance()->IsFreeLuckyWheelAvailable());
    ASSERT_TRUE(StepUntil([&] { return wheelView->CurrentState() == LuckyWheelState::Mega && !wheelView->StateChangeInProgress(); }));

    const int64_t beforeMega = ServerChips();
    ASSERT_TRUE(Tap("Mega Spin"));
    ASSERT_TRUE(StepUntil([&] { return store->Finished().size() == 1; }));
    EXPECT_EQ(store->Finished()[0]->VerificationState, platform::ReceiptVerificationState::Success);
    ASSERT_TRUE(StepUntil([&] { return ServerChips() > beforeMega && UserManager::Instance()->Chips() == ServerChips(); }))
        << "the bought token is spent at once";
    ASSERT_TRUE(StepUntil([&] { return !LuckyWheelManager::Instance()->HasMegaSpins(); }));
}

class DailyBonusIntegrationTest : public EconomyIntegrationTest {
protected:
    void AddScreens(NavigatorRig& rig) override { navigator->AddView(BuildDailyBonusView(rig.popups)); }
};

TEST_F(DailyBonusIntegrationTest, TheDailyBonusIsClaimedFromTheLobbyForTheServersChips)
{
    SignInToTheLobby();
    ASSERT_TRUE(Tap("Daily Bonus"));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::DailyBonus); }));
    clock.Advance(3); // the days come in
    const int64_t before = ServerChips();
    ASSERT_TRUE(Tap("Claim"));
    ASSERT_TRUE(StepUntil([&] { return ServerChips() > before && UserManager::Instance()->Chips() == ServerChips(); }));
    server.WithState([&](devserver::ServerState& state) {
        const auto& held = devserver::EconomyFor(state).Of(UserManager::Instance()->ProfileId);
        EXPECT_TRUE(held.dailyClaimed);
        EXPECT_EQ(held.dailyDay, 1);
    });
    EXPECT_EQ(ServerChips() - before, 1000) << "day one of the streak, no VIP extra at level one";
}

}
}
