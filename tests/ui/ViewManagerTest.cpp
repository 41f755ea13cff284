#include "engine/ui/Canvas.h"
#include "support/EngineFixture.h"
#include "ui/ViewManager.h"

#include <gmock/gmock.h>

namespace {

using qb::ViewKey;
using testing::ElementsAre;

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

class ViewManagerTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        auto* root = engine::GameObject::Create("UI");
        _navigator = root->AddComponent<qb::ViewManager>();
        _pages = engine::GameObject::Create("Pages", root);
        _pages->AddComponent<engine::Canvas>()->SetSortingOrder(0);
        _popups = engine::GameObject::Create("Popups", root);
        _popups->AddComponent<engine::Canvas>()->SetSortingOrder(1);
        _hiddenSubscription = qb::View::OnViewHidden.Subscribe([this](ViewKey key) { hidden.push_back(key); });
    }

    void TearDown() override
    {
        _hiddenSubscription.Reset();
        EngineTest::TearDown();
    }

    Screen* AddScreen(ViewKey key, bool popup = false)
    {
        auto* screen = engine::GameObject::Create(qb::ViewKeyName(key), popup ? _popups : _pages)->AddComponent<Screen>();
        screen->SetKey(key);
        _navigator->AddView(screen);
        return screen;
    }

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
    _navigator->Show(ViewKey::Lobby);
    EXPECT_TRUE(Console().Entries().empty());
    EXPECT_FALSE(_navigator->IsOpen(ViewKey::Lobby));
    Step();
    EXPECT_FALSE(lobby->Owner()->ActiveSelf());
    _navigator->ShowLast();
    EXPECT_FALSE(lobby->Owner()->ActiveSelf());
}

TEST_F(ViewManagerTest, UnassignedAndUndefinedKeysAreLogged)
{
    AddScreen(ViewKey::Lobby);
    Register();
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
    hidden.clear();
    _navigator->Show(ViewKey::Table);
    EXPECT_FALSE(lobby->Owner()->ActiveSelf());
    EXPECT_TRUE(table->IsActiveAndEnabled());
    EXPECT_TRUE(alert->IsActiveAndEnabled());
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
    int enables = lobby->enables;
    hidden.clear();
    _navigator->Show(ViewKey::Lobby, std::string("again"));
    EXPECT_EQ(lobby->enables, enables + 1);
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
    EXPECT_EQ(reward->Owner()->SiblingIndex(), 2u);
    _navigator->Show(ViewKey::CurrencyAddedView);
    EXPECT_EQ(currency->Owner()->SiblingIndex(), 0u);
}

TEST_F(ViewManagerTest, ShowLastReopensThePreviousScreen)
{
    auto* lobby = AddScreen(ViewKey::Lobby);
    auto* table = AddScreen(ViewKey::Table);
    Register();
    _navigator->Show(ViewKey::Lobby);
    _navigator->Show(ViewKey::Table);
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
    EXPECT_FALSE(_navigator->IsInitialized());
    EXPECT_TRUE(table->Owner()->ActiveSelf()); // never registered, so never hidden
    _navigator->Show(ViewKey::Lobby);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "two screens carry the key Lobby"));
}

TEST_F(ViewManagerTest, ScreenWithoutCanvasStopsRegistration)
{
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
    _navigator->Restart();
    EXPECT_FALSE(lobby->Owner()->ActiveSelf());
    EXPECT_FALSE(alert->Owner()->ActiveSelf());
    EXPECT_TRUE(login->IsActiveAndEnabled());
}

TEST_F(ViewManagerTest, SecondNavigatorIsDestroyed)
{
    engine::Handle<qb::ViewManager> second = engine::GameObject::Create("Second")->AddComponent<qb::ViewManager>();
    Step();
    EXPECT_EQ(qb::ViewManager::Instance(), _navigator);
    EXPECT_FALSE(second);
}

}
