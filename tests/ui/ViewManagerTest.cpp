/*
 * Drives the navigator through its public calls and checks the result on stub screens, on the
 * static hidden-screen event and on the log. Screens are added first; one engine step then lets
 * the navigator register them, and only after that do its show and hide calls take effect. The
 * first group of tests covers registration, layering, history and restart. The second adds six
 * popups and reads back the argument record that each convenience call leaves in a screen's
 * extras. Both share one scripted account, which a test may change between calls because the
 * navigator reads it at the time of the call.
 */
#include "engine/BuildScope.h"
#include "engine/Resources.h"
#include "engine/ui/Canvas.h"
#include "support/EngineFixture.h"
#include "support/UiInput.h"
#include "foundation/SoundClips.h"
#include "foundation/SoundManager.h"
#include "engine/audio/AudioBackend.h"
#include "foundation/AccountSettings.h"
#include "ui/NavigatorQuestions.h"
#include "ui/ViewManager.h"

#include <gmock/gmock.h>

namespace {

using qb::ViewKey;
using testing::ElementsAre;

// Counts its own callbacks, so a test can tell a screen that was hidden and shown again (enables
// grows) from one that stayed up and was handed new extras (reopens grows).
class Screen final : public qb::View {
public:
    int enables { 0 };
    int disables { 0 };
    int reopens { 0 };

    void Initialize() override {}
    void Reopened() override { ++reopens; }

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

// The account and the shop as the navigator reads them, set by each test.
struct ScriptedAccount final : qb::NavigatorAccount, qb::ProductSuggestion {
    bool IsAdmin() const override { return admin; }
    int64_t Chips() const override { return chips; }
    engine::Subscription SubscribeToUserAuthorized(std::function<void()> listener) override
    {
        return authorized.Subscribe(std::move(listener));
    }
    std::shared_ptr<const qb::InAppProductData> SuggestedProduct(int64_t chipsRequired) const override
    {
        // Keeps the amount the navigator asked for, so a test can check the subtraction. The null
        // result means that no product is on offer.
        asked = chipsRequired;
        return nullptr;
    }

    bool admin { false };
    int64_t chips { 0 };
    engine::Event<> authorized;
    // Starts at -1, which no shortfall can equal, so a query that was never made is
    // distinguishable from one for 0 chips. It is mutable because the query that writes it is
    // const.
    mutable int64_t asked { -1 };
};

class ViewManagerTest : public qb::test::EngineTest {
protected:
    // One object goes into both seams, so a change to `account` is seen by the account side and
    // the shop side alike. The canvases' sorting orders decide the layers: 0 makes the screens
    // below it pages, 1 makes them popups.
    void SetUp() override
    {
        EngineTest::SetUp();
        qb::NavigatorAccountSeam.Install(account);
        qb::ProductSuggestionSeam.Install(account);
        auto* root = engine::GameObject::Create("UI");
        _navigator = root->AddComponent<qb::ViewManager>();
        _pages = engine::GameObject::Create("Pages", root);
        _pages->AddComponent<engine::Canvas>()->SetSortingOrder(0);
        _popups = engine::GameObject::Create("Popups", root);
        _popups->AddComponent<engine::Canvas>()->SetSortingOrder(1);
        // The event is static and the listener captures this fixture, so the subscription must not
        // outlive the test.
        _hiddenSubscription = qb::View::OnViewHidden.Subscribe([this](ViewKey key) { hidden.push_back(key); });
    }

    void TearDown() override
    {
        // Dropped before the base class tears the engine down, so that hides raised during the
        // teardown no longer reach `hidden`.
        _hiddenSubscription.Reset();
        EngineTest::TearDown();
    }

    std::shared_ptr<ScriptedAccount> account { std::make_shared<ScriptedAccount>() };

    // Adds a screen below the canvas of its layer and hands it to the navigator. The key is set
    // before AddView, and the screen stays active until a step runs the registration.
    Screen* AddScreen(ViewKey key, bool popup = false)
    {
        auto* screen = engine::GameObject::Create(qb::ViewKeyName(key), popup ? _popups : _pages)->AddComponent<Screen>();
        screen->SetKey(key);
        _navigator->AddView(screen);
        return screen;
    }

    // Runs the frame in which the navigator registers its screens. Registration hides them and
    // thereby raises the event, so the list is emptied to leave just the hides caused by the test
    // itself.
    void Register()
    {
        Step();
        hidden.clear();
    }

    qb::ViewManager* _navigator { nullptr };
    engine::GameObject* _pages { nullptr };
    engine::GameObject* _popups { nullptr };
    std::vector<ViewKey> hidden;

private:
    engine::Subscription _hiddenSubscription;
};

TEST_F(ViewManagerTest, RegistrationHidesEveryScreenAndOpensTheStartingOne)
{
    auto* lobby = AddScreen(ViewKey::Lobby);
    auto* alert = AddScreen(ViewKey::Alert, true);
    // The starting key is given before its screen exists. This works because the key is looked up
    // during registration, by which time Login has been added.
    _navigator->SetStartingViewKey(ViewKey::Login);
    auto* login = AddScreen(ViewKey::Login);
    Step();
    EXPECT_TRUE(_navigator->IsInitialized());
    EXPECT_EQ(alert->LayerId(), qb::ViewLayer::POPUP);
    EXPECT_EQ(lobby->LayerId(), qb::ViewLayer::PAGE);
    EXPECT_FALSE(lobby->Owner()->ActiveSelf());
    EXPECT_FALSE(alert->Owner()->ActiveSelf());
    EXPECT_TRUE(login->IsActiveAndEnabled());
}

TEST_F(ViewManagerTest, ShowBeforeRegistrationDoesNothingAndLogsNothing)
{
    auto* lobby = AddScreen(ViewKey::Lobby);
    // Without a registration this call is dropped silently, unlike an unknown key after
    // registration, which is logged as an error.
    _navigator->Show(ViewKey::Lobby);
    EXPECT_TRUE(Console().Entries().empty());
    EXPECT_FALSE(_navigator->IsOpen(ViewKey::Lobby));
    Step();
    EXPECT_FALSE(lobby->Owner()->ActiveSelf());
    // The dropped call must not have entered the history either, otherwise this would bring the
    // lobby up.
    _navigator->ShowLast();
    EXPECT_FALSE(lobby->Owner()->ActiveSelf());
}

TEST_F(ViewManagerTest, UnassignedAndUndefinedKeysAreLogged)
{
    AddScreen(ViewKey::Lobby);
    Register();
    // Three ways to miss: the key that means no screen, a proper key for which no screen was
    // added, and a number beyond the 57 keys. The last has no name, so the log shows the number
    // itself.
    _navigator->Show(ViewKey::Unassigned);
    _navigator->Show(ViewKey::SendFeedback);
    _navigator->Hide(static_cast<ViewKey>(99));
    EXPECT_FALSE(_navigator->IsOpen(ViewKey::Unassigned));
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "key is not assigned. Unassigned"));
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "key is not defined. SendFeedback"));
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "key is not defined. 99"));
}

TEST_F(ViewManagerTest, PopupsLayerOverPagesAndPagesHidePages)
{
    auto* lobby = AddScreen(ViewKey::Lobby);
    auto* table = AddScreen(ViewKey::Table);
    auto* alert = AddScreen(ViewKey::Alert, true);
    Register();
    _navigator->Show(ViewKey::Lobby);
    _navigator->Show(ViewKey::Alert);
    EXPECT_TRUE(lobby->IsActiveAndEnabled());
    EXPECT_TRUE(alert->IsActiveAndEnabled());
    // Opening the lobby raised hides of its own; they are discarded so that the list below belongs
    // to the table alone.
    hidden.clear();
    _navigator->Show(ViewKey::Table);
    EXPECT_FALSE(lobby->Owner()->ActiveSelf());
    EXPECT_TRUE(table->IsActiveAndEnabled());
    EXPECT_TRUE(alert->IsActiveAndEnabled());
    // Opening a page hides the pages first, including the one about to open, so Table is reported
    // although it was already hidden. The popup is absent because pages leave that layer alone.
    EXPECT_THAT(hidden, ElementsAre(ViewKey::Lobby, ViewKey::Table));
    EXPECT_TRUE(_navigator->IsOpen(ViewKey::Table));
    EXPECT_FALSE(_navigator->IsOpen(ViewKey::Lobby));
}

TEST_F(ViewManagerTest, ReopeningTheVisiblePageHidesAndShowsItAgain)
{
    auto* lobby = AddScreen(ViewKey::Lobby);
    AddScreen(ViewKey::Table);
    Register();
    _navigator->Show(ViewKey::Lobby);
    // Taken as a baseline because the screen was already enabled when it was created and when it
    // was first shown; just the difference matters.
    int enables = lobby->enables;
    hidden.clear();
    _navigator->Show(ViewKey::Lobby, std::string("again"));
    EXPECT_EQ(lobby->enables, enables + 1);
    // A page goes through a full hide and show, so Reopened is not called. The new extras still
    // arrive, and both pages are reported hidden as with any other page change.
    EXPECT_EQ(lobby->reopens, 0);
    EXPECT_EQ(std::any_cast<std::string>(lobby->Extras()), "again");
    EXPECT_THAT(hidden, ElementsAre(ViewKey::Lobby, ViewKey::Table));
}

TEST_F(ViewManagerTest, VisiblePopupIsReopenedWithTheNewExtras)
{
    auto* alert = AddScreen(ViewKey::Alert, true);
    Register();
    _navigator->Show(ViewKey::Alert, 1);
    int enables = alert->enables;
    // A popup that is already up takes the other path: its extras are replaced and Reopened is
    // called, with no disable and enable in between. Code that a popup runs in OnEnable is
    // therefore not repeated here.
    _navigator->Show(ViewKey::Alert, 2);
    EXPECT_EQ(alert->reopens, 1);
    EXPECT_EQ(alert->enables, enables);
    EXPECT_EQ(std::any_cast<int>(alert->Extras()), 2);
}

TEST_F(ViewManagerTest, OpenedScreenDrawsLastExceptTheCurrencyAnimation)
{
    auto* reward = AddScreen(ViewKey::Reward, true);
    auto* currency = AddScreen(ViewKey::CurrencyAddedView, true);
    AddScreen(ViewKey::Alert, true);
    Register();
    _navigator->Show(ViewKey::Reward);
    // The three popups start as Reward 0, CurrencyAddedView 1, Alert 2. Showing Reward moves it to
    // the end, which gives CurrencyAddedView 0, Alert 1, Reward 2.
    EXPECT_EQ(reward->Owner()->SiblingIndex(), 2u);
    _navigator->Show(ViewKey::CurrencyAddedView);
    // Under the usual rule this would be 2. The currency animation stays at the front of the
    // sibling list, so the other popups are drawn over it.
    EXPECT_EQ(currency->Owner()->SiblingIndex(), 0u);
}

TEST_F(ViewManagerTest, ShowLastReopensThePreviousScreen)
{
    auto* lobby = AddScreen(ViewKey::Lobby);
    auto* table = AddScreen(ViewKey::Table);
    Register();
    _navigator->Show(ViewKey::Lobby);
    _navigator->Show(ViewKey::Table);
    // Each Show records what was open before it, so the history is now "no screen", then Lobby.
    // This call takes Lobby off and must not record Table in turn, or the next ShowLast would
    // bounce back to it.
    _navigator->ShowLast();
    EXPECT_TRUE(lobby->IsActiveAndEnabled());
    EXPECT_FALSE(table->Owner()->ActiveSelf());
    _navigator->ShowLast(); // the bottom entry is "no screen"
    _navigator->ShowLast(); // empty history
    EXPECT_TRUE(lobby->IsActiveAndEnabled());
}

TEST_F(ViewManagerTest, DuplicateKeyStopsRegistration)
{
    AddScreen(ViewKey::Lobby);
    AddScreen(ViewKey::Lobby);
    auto* table = AddScreen(ViewKey::Table);
    Step();
    // Screens are registered in the order they were added and the second Lobby ends the process,
    // so the navigator counts as uninitialized even though the first Lobby was acceptable.
    EXPECT_FALSE(_navigator->IsInitialized());
    EXPECT_TRUE(table->Owner()->ActiveSelf()); // never registered, so never hidden
    _navigator->Show(ViewKey::Lobby);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "two screens carry the key Lobby"));
}

TEST_F(ViewManagerTest, ScreenWithoutCanvasStopsRegistration)
{
    // Created at the root of the scene, with no canvas above it, so no layer can be determined for
    // it and registration gives up.
    auto* orphan = engine::GameObject::Create("Orphan")->AddComponent<Screen>();
    orphan->SetKey(ViewKey::Shop);
    _navigator->AddView(orphan);
    Step();
    EXPECT_FALSE(_navigator->IsInitialized());
}

TEST_F(ViewManagerTest, RestartHidesEverythingAndOpensLogin)
{
    auto* lobby = AddScreen(ViewKey::Lobby);
    auto* alert = AddScreen(ViewKey::Alert, true);
    auto* login = AddScreen(ViewKey::Login);
    Register();
    _navigator->Show(ViewKey::Lobby);
    _navigator->Show(ViewKey::Alert);
    // No starting key was set in this test, so Login is opened by the restart itself. Popups are
    // closed as well, which an ordinary page change would not do.
    _navigator->Restart();
    EXPECT_FALSE(lobby->Owner()->ActiveSelf());
    EXPECT_FALSE(alert->Owner()->ActiveSelf());
    EXPECT_TRUE(login->IsActiveAndEnabled());
}

TEST_F(ViewManagerTest, SecondNavigatorIsDestroyed)
{
    // A handle can still be asked about its object once that is destroyed, which a raw pointer
    // could not. The step gives the navigator its chance to find that another instance exists and
    // remove itself.
    engine::Handle<qb::ViewManager> second = engine::GameObject::Create("Second")->AddComponent<qb::ViewManager>();
    Step();
    EXPECT_EQ(qb::ViewManager::Instance(), _navigator);
    EXPECT_FALSE(second);
}

// The convenience operations: what each one opens, with which argument record.
class ViewManagerOperationsTest : public ViewManagerTest {
protected:
    // Adds the popups but does not register them. Each test calls Register on its own, which
    // leaves room to prepare other things before the navigator's first frame.
    void SetUp() override
    {
        ViewManagerTest::SetUp();
        for (ViewKey key : { ViewKey::Alert, ViewKey::Toast, ViewKey::Reward, ViewKey::CurrencyAddedView,
                 ViewKey::NotEnoughChips, ViewKey::Loader })
            _screens[key] = AddScreen(key, true);
    }

    void TearDown() override
    {
        ViewManagerTest::TearDown();
    }

    // Yields null when the extras hold another type, because any_cast is given a pointer. The
    // result points into the screen's own extras, so fetch it again after an operation that opens
    // the same screen. A key outside the six makes at() throw.
    template <class T> const T* ExtrasOf(ViewKey key) const { return std::any_cast<T>(&_screens.at(key)->Extras()); }
    bool IsOpen(ViewKey key) const { return _screens.at(key)->IsActiveAndEnabled(); }

    // Works on a copy, since reading a stack means emptying it, and lists the rewards from the top
    // down, the last pushed first.
    static std::vector<qb::GenericReward> TopFirst(std::stack<qb::GenericReward> rewards)
    {
        std::vector<qb::GenericReward> shown;
        for (; !rewards.empty(); rewards.pop())
            shown.push_back(rewards.top());
        return shown;
    }

    std::map<ViewKey, Screen*> _screens;
};

TEST_F(ViewManagerOperationsTest, AlertsCarryTheirRecord)
{
    Register();
    int accepted = 0;
    _navigator->Alert("Title", "Message", "OK", [&] { ++accepted; });
    auto* extras = ExtrasOf<qb::AlertExtras>(ViewKey::Alert);
    ASSERT_NE(extras, nullptr);
    EXPECT_EQ(extras->Title, "Title");
    EXPECT_EQ(extras->AcceptLabel, "OK");
    EXPECT_TRUE(extras->DeclineLabel.empty());
    EXPECT_TRUE(extras->IsClosable);
    // The navigator just carries the callback; it runs when the holder of the record calls it,
    // which the test does here in place of the screen.
    extras->AcceptCallback();
    EXPECT_EQ(accepted, 1);

    _navigator->AlertUnclosable("Stop", "No way out", "Yes", {}, "No");
    // The second alert replaced the extras, so the earlier pointer must not be reused.
    extras = ExtrasOf<qb::AlertExtras>(ViewKey::Alert);
    EXPECT_FALSE(extras->IsClosable);
    EXPECT_EQ(extras->DeclineLabel, "No");
}

TEST_F(ViewManagerOperationsTest, ToastsCloseAfterTwoSecondsAndErrorToastsPlayTheErrorSound)
{
    Register();
    struct EffectsOn final : qb::AccountSettings {
        Switches Current() const override { return { true, false, false }; }
        engine::Subscription OnSettingsUpdated(std::function<void()>) override { return {}; }
    };
    qb::AccountSettingsSeam.Install(std::make_shared<EffectsOn>());
    qb::SoundClips::RegisterAll();
    {
        engine::BuildScope scope;
        auto* sound = engine::GameObject::Create("Sound")->AddComponent<qb::SoundManager>();
        // The slots are filled in the same build scope that creates the manager, so the clips are
        // in place before the step below runs it.
        qb::SoundClips::FillSlots(*sound);
    }
    Step();
    _navigator->ToastError("Failed");
    Step();
    auto* extras = ExtrasOf<qb::ToastExtras>(ViewKey::Toast);
    ASSERT_NE(extras, nullptr);
    EXPECT_EQ(extras->Message, "Failed");
    EXPECT_FLOAT_EQ(extras->CloseDelay, 2.0f);
    // The matcher demands exactly one sound, so a toast that played the error clip twice would
    // fail as well.
    EXPECT_THAT(engine::Audio::Recording()->OneShots(), ElementsAre(qb::SoundClips::Path(qb::SoundKey::Error)));
}

TEST_F(ViewManagerOperationsTest, TestDialogsAreForAdministratorsOnly)
{
    Register();
    _navigator->TestToast("ping");
    _navigator->TestAlert("Title", "Message");
    EXPECT_FALSE(IsOpen(ViewKey::Toast));
    EXPECT_FALSE(IsOpen(ViewKey::Alert));

    // The right is checked on each call, so changing the flag is enough and the navigator needs no
    // new registration. The prefix goes on a toast's message but on an alert's title, whose
    // message stays as given.
    account->admin = true;
    _navigator->TestToast("ping");
    _navigator->TestAlert("Title", "Message");
    EXPECT_EQ(ExtrasOf<qb::ToastExtras>(ViewKey::Toast)->Message, "TEST: ping");
    EXPECT_EQ(ExtrasOf<qb::AlertExtras>(ViewKey::Alert)->Title, "TEST: Title");
    EXPECT_EQ(ExtrasOf<qb::AlertExtras>(ViewKey::Alert)->Message, "Message");
}

TEST_F(ViewManagerOperationsTest, RewardStacksShowTheLastPushedFirst)
{
    using qb::GenericReward;
    Register();
    // Amounts are pushed in argument order and a zero is skipped: chip 100, gem 5, nothing for the
    // third, cp 2. The top of the stack is therefore cp, and the chips come last.
    _navigator->RewardAdded(100, 5, 0, 2);
    EXPECT_THAT(TopFirst(ExtrasOf<qb::RewardViewExtras>(ViewKey::Reward)->Rewards),
        ElementsAre(GenericReward { "cp", 2 }, GenericReward { "gem", 5 }, GenericReward { "chip", 100 }));
    EXPECT_TRUE(ExtrasOf<qb::RewardViewExtras>(ViewKey::Reward)->AutoCollect);

    // With every amount zero the screen still opens, with an empty stack. A reader of Rewards must
    // check for empty before it calls top().
    _navigator->RewardAdded(0, 0, 0, 0);
    EXPECT_TRUE(IsOpen(ViewKey::Reward));
    EXPECT_TRUE(ExtrasOf<qb::RewardViewExtras>(ViewKey::Reward)->Rewards.empty());

    _navigator->RewardAdded(std::vector { GenericReward { "key", 1 }, GenericReward { "gem", 3 } });
    EXPECT_THAT(TopFirst(ExtrasOf<qb::RewardViewExtras>(ViewKey::Reward)->Rewards),
        ElementsAre(GenericReward { "gem", 3 }, GenericReward { "key", 1 }));

    int completed = 0;
    // Unlike the call with four amounts, this one does not skip zero: a reward of 0 chips is still
    // pushed.
    _navigator->RewardChipAdded(0, [&] { ++completed; });
    auto* extras = ExtrasOf<qb::RewardViewExtras>(ViewKey::Reward);
    EXPECT_THAT(TopFirst(extras->Rewards), ElementsAre(GenericReward { "chip", 0 }));
    extras->OnCompleteCallback();
    EXPECT_EQ(completed, 1);
}

TEST_F(ViewManagerOperationsTest, CurrencyAnimationsGetANewIdEachTime)
{
    Register();
    std::string first = _navigator->CurrencyAdded(500, 2, true, { 1, 2, 0 }, false, qb::CurrencyAddedLocation::PostGame);
    auto* extras = ExtrasOf<qb::CurrencyAddedExtras>(ViewKey::CurrencyAddedView);
    EXPECT_EQ(extras->AnimationId, first);
    EXPECT_EQ(extras->Chips, 500);
    EXPECT_EQ(extras->Gems, 2);
    EXPECT_EQ(extras->Xp, 0);
    EXPECT_TRUE(extras->ShowModal);
    EXPECT_EQ(extras->CurrencyAddedLocation, qb::CurrencyAddedLocation::PostGame);
    EXPECT_EQ(first.size(), 36u);

    std::string second = _navigator->XpAdded(40, false, {}, true);
    // The second call replaced the record in the same popup, so it is fetched again. Amounts are
    // not carried over: chips are back to 0 although the first call set 500.
    extras = ExtrasOf<qb::CurrencyAddedExtras>(ViewKey::CurrencyAddedView);
    EXPECT_NE(second, first);
    EXPECT_EQ(extras->AnimationId, second);
    EXPECT_EQ(extras->Xp, 40);
    EXPECT_EQ(extras->Chips, 0);
    EXPECT_TRUE(extras->CurrencyWasAdded);
}

TEST_F(ViewManagerOperationsTest, NotEnoughChipsOffersAProductForTheShortfall)
{
    Register();
    _navigator->NotEnoughChips(1000);
    // With a balance of 0 the shortfall equals the full amount. The product is null because the
    // scripted shop offers nothing.
    EXPECT_EQ(ExtrasOf<qb::NotEnoughChipsViewExtras>(ViewKey::NotEnoughChips)->ChipsRequired, 1000);
    EXPECT_EQ(ExtrasOf<qb::NotEnoughChipsViewExtras>(ViewKey::NotEnoughChips)->SuggestedProduct, nullptr);

    account->chips = 250;
    _navigator->NotEnoughChips(1000);
    // 1000 required less the 250 held leaves 750. That difference goes to the shop and also into
    // ChipsRequired, which therefore holds the missing chips and not the price.
    EXPECT_EQ(account->asked, 750);
    EXPECT_EQ(ExtrasOf<qb::NotEnoughChipsViewExtras>(ViewKey::NotEnoughChips)->ChipsRequired, 750);
}

TEST_F(ViewManagerOperationsTest, ShowLoaderPassesTheMessageItself)
{
    Register();
    _navigator->ShowLoader("Purchasing the item, please don't close the app.", 7);
    // The extras are a bare string and not a record, so a loader screen has to cast to
    // std::string.
    EXPECT_EQ(*ExtrasOf<std::string>(ViewKey::Loader), "Purchasing the item, please don't close the app.");
}

TEST_F(ViewManagerOperationsTest, EveryAdministratorAuthorizationMakesADebugConsole)
{
    auto& authorized = account->authorized;
    int made = 0;
    engine::Resources::RegisterTemplate("DebugConsole", [&] {
        ++made;
        return engine::GameObject::Create("Console " + std::to_string(made));
    });
    _navigator->SetDebugConsoleTemplate("DebugConsole");
    Register();

    // The account is not an administrator yet, so the event alone creates nothing.
    authorized.Raise();
    EXPECT_EQ(made, 0);
    _navigator->ToggleDebugger(true); // no console: nothing happens

    account->admin = true;
    authorized.Raise();
    // A repeated authorization makes another console and leaves the first in the scene. The toggle
    // below reaches just the newest, so Console 1 stays active.
    authorized.Raise();
    EXPECT_EQ(made, 2);
    auto* newest = qb::test::FindObject("Console 2");
    ASSERT_NE(newest, nullptr);
    _navigator->ToggleDebugger(false);
    EXPECT_FALSE(newest->ActiveSelf());
    EXPECT_TRUE(qb::test::FindObject("Console 1")->ActiveSelf());

    // A disabled navigator no longer reacts to authorizations, so the count stays at 2 even for an
    // administrator.
    _navigator->SetEnabled(false);
    authorized.Raise();
    EXPECT_EQ(made, 2);
}

}
