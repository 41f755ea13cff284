// Purchases over TCP against the development server with the client's local store: a
// guest signs in, opens the shop from the lobby's header and buys as a player taps,
// confirming each payment in the store's dialog; the server verifies the store's receipts
// and sends the balances. A restart in the middle of a purchase is a new client on the
// same preferences.
#include "account/SignInFixture.h"
#include "devserver/handlers/Economy.h"
#include "economy/ShopManager.h"
#include "economy/chests/ChestManager.h"
#include "economy/wheel/LuckyWheelManager.h"
#include "economy/wheel/LuckyWheelView.h"
#include "lobby/LobbyChests.h"
#include "lobby/LobbyManager.h"
#include "lobby/LobbyTableList.h"
#include "lobby/LobbyView.h"
#include "platform/LocalBilling.h"
#include "support/ScriptedMatch.h"
#include "support/UiInput.h"
#include "table/model/GameManager.h"
#include "ui/CountdownText.h"

#include <set>

namespace qb::test {
namespace {

using json = nlohmann::json;
using platform::LocalBilling;

// Drives the running client and the development server together, then compares what the two hold.
// A typical test signs in, taps its way to a screen, waits with StepUntil for a state and not for
// a fixed time, and checks the client's balance against the account read inside the server. The
// helpers build on each other: the shop needs the lobby, and a payment needs a tapped offer before
// its dialog can be confirmed. The store and view pointers belong to one run of the client, so a
// restart has to look them up again.
class EconomyIntegrationTest : public SignInIntegrationTest {
protected:
    void SetUp() override
    {
        // The base class starts the client, so it goes first; the lookup after it needs the
        // client's billing and navigator to exist.
        SignInIntegrationTest::SetUp();
        FindTheClientsParts();
    }

    // The client again on the same preferences, as when the player opens the game anew.
    void Restart()
    {
        // Only the client is replaced. The server keeps running on the same port with its
        // accounts, orders and received messages, which lets a test follow a purchase across the
        // restart. The parts are looked up last, since the old pointers belong to the client that
        // was stopped.
        StopClient();
        StartClient(server.Port());
        FindTheClientsParts();
    }

    // The store and the screens the client made at its start.
    void FindTheClientsParts()
    {
        // The cast gives null when another kind of billing is installed. The tests need the local
        // store itself, for its queued outcomes and its lists of pending and finished
        // transactions.
        store = dynamic_cast<LocalBilling*>(&platform::Billing::Current());
        ASSERT_NE(store, nullptr) << "the client sells through the local store";
        lobbyView = navigator->Find<LobbyView>(ViewKey::Lobby);
        wheelView = navigator->Find<LuckyWheelView>(ViewKey::LuckyWheel);
    }

    // Signed in, the first visit's popups closed, the lobby shows the saloon that suits the
    // balance, with its table list closed.
    void SignInToTheLobby()
    {
        // The order matters: popups can be closed only once the player is signed in, and the
        // saloon is awaited before the table list is checked.
        ASSERT_TRUE(StepUntil([&] { return SignedIn(); }));
        run.CloseFirstLaunchPopups();
        ASSERT_TRUE(StepUntil([&] { return LobbyManager::Instance()->CurrentSaloon != nullptr; }));
        run.RunFor(0.6);
        ASSERT_FALSE(lobbyView->lobbyTableScrollerPopup->Owner()->ActiveInHierarchy());
    }

    void SignInAndOpenTheShop()
    {
        SignInToTheLobby();
        ASSERT_TRUE(Tap("BuyChips"));
        ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Shop); }));
        run.RunFor(1); // the tiles pop in
        // The tile tests rely on a fixed catalogue of six chip products, so a changed one fails
        // here and not later with a puzzling balance. The first product must also be linked before
        // a test taps a tile.
        ASSERT_EQ(ShopManager::Instance()->BuyableChipProducts.size(), 6u);
        ASSERT_TRUE(ShopManager::Instance()->BuyableChipProducts[0]->IsLinked());
    }

    int ServerGems()
    {
        // Stays -1 when the account is not found, so a missing account cannot pass for one with no
        // gems.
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
        // The id is read from the client before entering WithState, so inside the callback only
        // the server's state is touched.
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
        // Checked before the child is fetched. Tiles count from 0, and the tests rely on their
        // order: index 0 sells 25000 chips, index 1 sells 150000 and index 2 sells 400000.
        ASSERT_GT(tiles->ChildCount(), index);
        TapAt(ScreenCenterOf(tiles->Child(index)->Find("Buy")));
    }

    // Taps the tile, then agrees to pay in the store's dialog.
    void BuyChipTile(size_t index)
    {
        TapChipTile(index);
        ConfirmThePayment();
    }

    // The store asks before it takes a payment; the player agrees once the dialog is up.
    void ConfirmThePayment()
    {
        // The same alert screen serves different dialogs, so being visible is not enough. The
        // title tells the store's question apart, and the pointer form of any_cast gives null, not
        // an exception, when the extras are of another type.
        auto* alert = navigator->Find(ViewKey::Alert);
        auto asking = [&] {
            const auto* extras = std::any_cast<AlertExtras>(&alert->Extras());
            return alert->Owner()->ActiveInHierarchy() && extras && extras->Title == "Confirm Purchase";
        };
        ASSERT_TRUE(StepUntil(asking)) << "the store asks first";
        run.RunFor(0.5); // the dialog pops in
        // The search is limited to the alert, because other screens have an Accept button as well,
        // such as the one shown after a purchase.
        ASSERT_TRUE(Tap(alert->Owner(), "Accept"));
    }

    std::vector<json> Verifications()
    {
        // Read from the server's side, so this covers what was sent before a restart as well as
        // after it. A message without a code counts as no match.
        std::vector<json> sent;
        for (const auto& message : server.Received())
            if (message.value("_c", "") == "ia_3")
                sent.push_back(message);
        return sent;
    }

    LobbyView* lobbyView { nullptr };
    LuckyWheelView* wheelView { nullptr };
    LocalBilling* store { nullptr };
};

TEST_F(EconomyIntegrationTest, AChipPurchaseIsVerifiedFinishedAndTheBalanceIsTheServers)
{
    SignInAndOpenTheShop();
    const int64_t before = ServerChips();
    BuyChipTile(1);
    // Both conditions are needed: the receipt screen must be up and the loader gone before Accept
    // can be tapped.
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Purchased) && !navigator->IsOpen(ViewKey::Loader); }));
    ASSERT_EQ(store->Finished().size(), 1u);
    EXPECT_EQ(store->Finished()[0]->VerificationState, platform::ReceiptVerificationState::Success);
    EXPECT_EQ(ServerChips(), before + 150000);
    // The server's balance is already right at this point, but the client learns of it by message,
    // so its copy is awaited and not compared at once.
    ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->Chips() == ServerChips(); }));
    ASSERT_TRUE(Tap("Accept"));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::Reward); }));
}

TEST_F(EconomyIntegrationTest, TwoPurchasesInOnePassAreEachVerifiedWithTheirOwnOrder)
{
    SignInAndOpenTheShop();
    const int64_t before = ServerChips();
    // Each answer that decides when a dialog opens is handled before the clock moves on,
    // however late the receive thread hands it over.
    int orderReplies = 0, verdicts = 0;
    // The callback holds both counters by reference, so they are declared before the subscription
    // and outlive it. Each comparison adds 1 for a matching message and 0 for another.
    auto counting = NetworkManager::OnReadMessage.Subscribe([&](const json& message) {
        orderReplies += message.value("_c", "") == "ia_1";
        verdicts += message.value("_c", "") == "ia_3";
    });
    // Both tiles are tapped before either payment is confirmed, so two orders are open together
    // and a mix-up between them would show.
    TapChipTile(0);
    TapChipTile(2);
    ASSERT_TRUE(server.WaitFor([&] { return server.CountReceived("ia_1") == 2; }));
    server.Settle();
    ASSERT_TRUE(run.HandleArrivalsUntil([&] { return orderReplies == 2; })) << "the server's orders never reached the client";
    ConfirmThePayment();
    // The store asks for the second once the first's dialog has gone; the first is verified
    // by then, so its receipt does not open above the second dialog.
    ASSERT_TRUE(StepUntil([&] { return store->GetPendingTransactions().size() == 1; }));
    ASSERT_TRUE(server.WaitFor([&] { return server.CountReceived("ia_3") == 1; }));
    server.Settle();
    ASSERT_TRUE(run.HandleArrivalsUntil([&] { return verdicts == 1; })) << "the server's verdict never reached the client";
    ASSERT_TRUE(StepUntil([&] { return store->Finished().size() == 1; }));
    // Both dialogs carry the same title. Without this wait ConfirmThePayment could take the first
    // one, still closing, for the second and tap it again.
    ASSERT_TRUE(StepUntil([&] { return !navigator->IsOpen(ViewKey::Alert); }));
    ConfirmThePayment();
    ASSERT_TRUE(StepUntil([&] { return store->Finished().size() == 2; }));
    // A set keeps equal ids once, so two verifications sent with the same order would leave a size
    // of 1.
    std::set<std::string> orders;
    for (const auto& verification : Verifications()) {
        ASSERT_TRUE(verification.at("o_id").is_string());
        orders.insert(verification.at("o_id").get<std::string>());
    }
    EXPECT_EQ(orders.size(), 2u);
    for (const auto& finished : store->Finished())
        EXPECT_EQ(finished->VerificationState, platform::ReceiptVerificationState::Success);
    // Tile 0 adds 25000 and tile 2 adds 400000, so the balance has to rise by 425000.
    EXPECT_EQ(ServerChips(), before + 25000 + 400000);
    ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->Chips() == ServerChips(); }));
}

TEST_F(EconomyIntegrationTest, AForgedReceiptIsRefusedAndFinishedUnverified)
{
    SignInAndOpenTheShop();
    const int64_t before = ServerChips();
    // Queued before the tile is tapped, so that it is in place when the store takes the payment.
    store->QueueOutcome(LocalBilling::Outcome::PurchaseWithForgedReceipt);
    BuyChipTile(0);
    ASSERT_TRUE(StepUntil([&] { return store->Finished().size() == 1 && !navigator->IsOpen(ViewKey::Loader); }));
    // A refused purchase is still finished, with the state Failed; left pending, it would be taken
    // up again at the next start. Neither the server's balance nor the client's may move.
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
        // The store's count carries over from one pass to the next, so each pass waits for one
        // more than it found at its start.
        const int purchases = store->Purchases();
        store->QueueOutcome(outcome);
        BuyChipTile(0);
        ASSERT_TRUE(StepUntil([&] { return store->Purchases() == purchases + 1 && !navigator->IsOpen(ViewKey::Loader); }));
        run.RunFor(0.5);
    }
    // No verification may reach the server for either outcome, and nothing may be marked finished:
    // neither purchase has a payment to verify.
    EXPECT_TRUE(Verifications().empty());
    EXPECT_TRUE(store->Finished().empty());
    EXPECT_EQ(ServerChips(), before);
}

TEST_F(EconomyIntegrationTest, APurchaseLeftPendingAtExitIsVerifiedAtTheNextStart)
{
    SignInAndOpenTheShop();
    const int64_t before = ServerChips();
    BuyChipTile(1);
    // The client quits as soon as the store has taken the payment, before any verdict.
    ASSERT_TRUE(StepUntil([&] { return store->GetPendingTransactions().size() == 1; }));
    // The ids are copied out as strings because the restart replaces the store. The payment's tag
    // holds the order id, which the new client must send again with the receipt.
    const std::string transactionId = store->GetPendingTransactions()[0]->Id;
    const std::string orderId = *store->GetPendingTransactions()[0]->Payment.Tag;
    // The new client learns of the pending payment from the preferences, so they are written out
    // before the old one stops.
    engine::PlayerPrefs::Save();
    Restart();
    ASSERT_EQ(store->GetPendingTransactions().size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return store->Finished().size() == 1; }));
    EXPECT_EQ(store->Finished()[0]->Id, transactionId);
    EXPECT_EQ(store->Finished()[0]->VerificationState, platform::ReceiptVerificationState::Success);
    // The first run may have sent its own verification before it stopped, so the last one received
    // is compared.
    EXPECT_EQ(Verifications().back().at("o_id"), orderId);
    EXPECT_EQ(ServerChips(), before + 150000); // paid once, whichever run's verification came first
    ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->Chips() == ServerChips(); }));
}


TEST_F(EconomyIntegrationTest, AChestIsOpenedAfterItsTimeAndAnotherWithGemsWithTheServersBalances)
{
    std::chrono::minutes ahead { 0 };
    // Replaces the clock that the countdowns read. The callback sees later changes of ahead, so
    // setting it to 16 minutes moves the client's time without waiting.
    CountdownText::Now = [&] { return CountdownText::Clock::now() + ahead; };
    SignInToTheLobby();
    auto* chests = ChestManager::Instance();
    ASSERT_EQ(chests->UserChests().size(), 2u);
    // The bronze chest: start its unlock from the panel, then open it once its time is up.
    ASSERT_TRUE(Tap("ChestSlot0"));
    run.RunFor(0.6);
    ASSERT_TRUE(Tap("Start Unlock"));
    ASSERT_TRUE(StepUntil([&] { return chests->FindUserChestData(0)->IsUnlockInProgress(); }));
    // Both sides have to agree that the time is up: the client's clock is moved forward, and the
    // server's chests are made ready as of now. With only one of them changed, the client would
    // still show a wait or the server would still count one.
    ahead = std::chrono::minutes(16);
    server.WithState([](devserver::ServerState& state) {
        for (auto& [id, held] : devserver::EconomyFor(state).Accounts())
            for (auto& chest : held.chests)
                chest.readyAt = std::chrono::steady_clock::now();
    });
    run.RunFor(0.6);
    TapAt({ 20, 20 }); // the dimmed background beside the panel closes it
    run.RunFor(0.6);
    ASSERT_TRUE(Tap("ChestSlot0"));
    ASSERT_TRUE(StepUntil([&] { return chests->UserChests().size() == 1 && navigator->IsOpen(ViewKey::Reward); }));
    ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->Chips() == ServerChips(); }));
    EXPECT_GT(ServerChips(), 5000);

    // The silver chest: start it, then open it at once for gems.
    server.WithState([&](devserver::ServerState& state) { state.accounts.Find(UserManager::Instance()->ProfileId)->gems = 50; });
    run.RunFor(8);
    ASSERT_TRUE(Tap("ChestSlot1"));
    run.RunFor(0.6);
    ASSERT_TRUE(Tap("Start Unlock"));
    // Chests are looked up by slot, not by their place in the list. Slot 0 is empty by now, yet
    // the silver chest is still found under 1.
    ASSERT_TRUE(StepUntil([&] { return chests->FindUserChestData(1)->IsUnlockInProgress(); }));
    run.RunFor(0.6);
    ASSERT_TRUE(Tap("Unlock Now"));
    ASSERT_TRUE(StepUntil([&] { return chests->UserChests().empty(); }));
    // Equal balances alone could hold before the payment. A value under the 50 gems set above
    // shows that opening the chest was charged.
    ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->Gems() == ServerGems() && ServerGems() < 50; }));
    ASSERT_TRUE(StepUntil([&] { return UserManager::Instance()->Chips() == ServerChips(); }));
    // The replaced clock refers to a local of this test, so the real one is put back before that
    // local goes out of scope.
    CountdownText::Now = [] { return CountdownText::Clock::now(); };
}

TEST_F(EconomyIntegrationTest, AWonMatchDropsAChestIntoTheFirstFreeSlotAsTheServerFillsIt)
{
    SignInToTheLobby();
    auto* chests = ChestManager::Instance();
    ASSERT_EQ(chests->UserChests().size(), 2u);
    const int me = UserManager::Instance()->ProfileId;
    ASSERT_TRUE(PlayScriptedMatch(server, me, 4, [&](const ServerRequest& move) { SendAndSettle(move); }));
    // Bound as a reference, so the wait below sees the response when it arrives; a copy taken here
    // would stay as it was.
    const auto& ending = GameManager::Instance()->Session().LastEndingResponse;
    // The table takes the moves once its deal has ended, and the match's end after them.
    ASSERT_TRUE(StepUntil([&] { return chests->UserChests().size() == 3 && ending; }));

    ASSERT_TRUE(ending && ending->ChestDropResult);
    EXPECT_FALSE(ending->ChestDropResult->AreSlotsFull);
    server.WithState([&](devserver::ServerState& state) {
        const auto& held = devserver::EconomyFor(state).ChestsOf(me);
        ASSERT_EQ(held.size(), 3u);
        // The two chests from sign-in hold slots 0 and 1, so the drop goes to slot 2. The loop
        // then checks that client and server agree on the id and kind of chest in each slot.
        EXPECT_EQ(held.back().index, 2) << "the first free slot";
        EXPECT_EQ(held.back().chestId, ending->ChestDropResult->ChestId);
        for (const auto& chest : held) {
            const auto shown = chests->FindUserChestData(chest.index);
            ASSERT_NE(shown, nullptr) << "slot " << chest.index;
            EXPECT_EQ(shown->Id, chest.id);
            EXPECT_EQ(shown->ChestId, chest.chestId);
        }
    });
    // Only the dropped chest is marked new. The mark lasts until the lobby has shown the slot,
    // which is why it is checked here, before leaving the table, and again afterwards.
    EXPECT_TRUE(chests->FindUserChestData(2)->IsNew);
    EXPECT_FALSE(chests->FindUserChestData(0)->IsNew);
    EXPECT_TRUE(console.ContainsText("DROPPED CHEST ID = "));

    run.LeaveTheTable();
    run.RunFor(0.1);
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
    run.RunFor(3);
    ASSERT_TRUE(Tap("Break"));
    ConfirmThePayment();
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::PiggyBroken); }));
    // The server pays when the purchase is verified, before the pig is cracked; the taps that
    // follow only play out the screen.
    EXPECT_EQ(ServerChips(), before + 150000);
    run.RunFor(1);
    // The pig takes several taps, with 0.6 seconds of running time after each. The screen is
    // expected to give way to the reward after the fifth.
    for (int tap = 0; tap < 5; ++tap) {
        ASSERT_TRUE(Tap("Tap Area"));
        run.RunFor(0.6);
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
    // The count is kept on both sides. The server's account was changed just above, and the
    // client's copy is set to match so that it offers the free spin.
    UserManager::Instance()->SetTablesPlayed(10);
    ASSERT_TRUE(Tap("Lucky Wheel"));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::LuckyWheel); }));
    run.RunFor(1.5);
    ASSERT_TRUE(LuckyWheelManager::Instance()->IsFreeLuckyWheelAvailable());
    const int64_t before = ServerChips();
    ASSERT_TRUE(Tap("Free Spin"));
    // Client and server already agree before the spin, so the rise above the earlier balance is
    // what proves that the prize was paid.
    ASSERT_TRUE(StepUntil([&] { return ServerChips() > before && UserManager::Instance()->Chips() == ServerChips(); }));
    EXPECT_FALSE(LuckyWheelManager::Instance()->IsFreeLuckyWheelAvailable());
    // The wheel changes over to its mega form after the free spin. Tapping before the change has
    // ended could miss the Mega Spin button.
    ASSERT_TRUE(StepUntil([&] { return wheelView->CurrentState() == LuckyWheelState::Mega && !wheelView->StateChangeInProgress(); }));

    // A fresh starting balance, because the free spin has already raised the chips and the old one
    // would let the next wait pass without a mega prize.
    const int64_t beforeMega = ServerChips();
    ASSERT_TRUE(Tap("Mega Spin"));
    ConfirmThePayment();
    ASSERT_TRUE(StepUntil([&] { return store->Finished().size() == 1; }));
    EXPECT_EQ(store->Finished()[0]->VerificationState, platform::ReceiptVerificationState::Success);
    ASSERT_TRUE(StepUntil([&] { return ServerChips() > beforeMega && UserManager::Instance()->Chips() == ServerChips(); }))
        << "the bought token is spent at once";
    ASSERT_TRUE(StepUntil([&] { return !LuckyWheelManager::Instance()->HasMegaSpins(); }));
}

TEST_F(EconomyIntegrationTest, TheDailyBonusIsClaimedFromTheLobbyForTheServersChips)
{
    SignInToTheLobby();
    ASSERT_TRUE(Tap("Daily Bonus"));
    ASSERT_TRUE(StepUntil([&] { return navigator->IsOpen(ViewKey::DailyBonus); }));
    run.RunFor(3); // the days come in
    // Read after the screen has opened and before the claim, so the difference at the end is the
    // bonus alone.
    const int64_t before = ServerChips();
    ASSERT_TRUE(Tap("Claim"));
    ASSERT_TRUE(StepUntil([&] { return ServerChips() > before && UserManager::Instance()->Chips() == ServerChips(); }));
    // The claim must also be on record at the server, as claimed and as day 1, so the check does
    // not rest on the balance alone.
    server.WithState([&](devserver::ServerState& state) {
        const auto& held = devserver::EconomyFor(state).Of(UserManager::Instance()->ProfileId);
        EXPECT_TRUE(held.dailyClaimed);
        EXPECT_EQ(held.dailyDay, 1);
    });
    EXPECT_EQ(ServerChips() - before, 1000) << "day one of the streak, no VIP extra at level one";
}

}
}
