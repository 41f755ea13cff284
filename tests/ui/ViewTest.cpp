/*
 * Checks a screen on its own, without a navigator: hiding and showing, the choice of layer from
 * the enclosing canvas, and the handover of extras on reopening. A small screen class counts its
 * callbacks, and the fixture places it two levels below a canvas so that the search for one has to
 * climb. The hidden-screen event is static and shared by the tests, so the fixture clears it after
 * each one. The last test pins the numbers and names of the screen keys.
 */
#include "engine/ui/Canvas.h"
#include "support/EngineFixture.h"
#include "ui/View.h"

#include <gmock/gmock.h>

namespace {

using qb::ViewKey;
using qb::ViewLayer;

class Screen final : public qb::View {
public:
    int enables { 0 };
    int reopens { 0 };
    std::string shown;

    void Initialize() override {}
    void Reopened() override
    {
        ++reopens;
        // The pointer form of any_cast gives null for other types, so extras that are not a string
        // leave `shown` as it was.
        if (auto* text = std::any_cast<std::string>(&Extras()))
            shown = *text;
    }

protected:
    void OnEnable() override { ++enables; }
};

class ViewTest : public qb::test::EngineTest {
protected:
    void TearDown() override
    {
        qb::View::OnViewHidden.Clear();
        EngineTest::TearDown();
    }

    // Builds Canvas, Panel, Screen. The panel has no canvas of its own, which leaves a place where
    // a test can add a nearer one.
    Screen* MakeScreen(int sortingOrder, ViewKey key = ViewKey::Lobby)
    {
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
        auto* screen = engine::GameObject::Create("Screen", engine::GameObject::Create("Panel", canvas))->AddComponent<Screen>();
        screen->SetKey(key);
        return screen;
    }
};

TEST_F(ViewTest, HidingAHiddenScreenRaisesTheEventAgain)
{
    auto* screen = MakeScreen(0, ViewKey::Shop);
    std::vector<ViewKey> hidden;
    auto subscription = qb::View::OnViewHidden.Subscribe([&hidden](ViewKey key) { hidden.push_back(key); });
    screen->Hide();
    EXPECT_FALSE(screen->Owner()->ActiveSelf());
    screen->Hide();
    EXPECT_THAT(hidden, testing::ElementsAre(ViewKey::Shop, ViewKey::Shop));
    screen->Show();
    EXPECT_TRUE(screen->IsActiveAndEnabled());
    // One enable came from creating the screen and one from Show after the two hides.
    EXPECT_EQ(screen->enables, 2);
}

struct LayerCase {
    int sortingOrder;
    ViewLayer before;
    ViewLayer expected;
};

void PrintTo(const LayerCase& c, std::ostream* out)
{
    *out << "order " << c.sortingOrder << " from " << (c.before == ViewLayer::POPUP ? "POPUP" : "PAGE");
}

class ViewLayerRule : public ViewTest, public testing::WithParamInterface<LayerCase> {};

TEST_P(ViewLayerRule, TakesTheLayerFromTheNearestCanvas)
{
    // The starting layer cannot be set directly, so it is reached through the rule itself: order 1
    // gives POPUP, 0 gives PAGE. The order under test is applied afterwards.
    auto* screen = MakeScreen(GetParam().before == ViewLayer::POPUP ? 1 : 0);
    ASSERT_TRUE(screen->SetLayer());
    ASSERT_EQ(screen->LayerId(), GetParam().before);
    screen->Owner()->Root()->GetComponent<engine::Canvas>()->SetSortingOrder(GetParam().sortingOrder);
    EXPECT_TRUE(screen->SetLayer());
    EXPECT_EQ(screen->LayerId(), GetParam().expected);
}

// Only 0 and 1 choose a layer. Other orders keep the current one and still count as success: 2
// leaves a page a page and a popup a popup.
INSTANTIATE_TEST_SUITE_P(Table, ViewLayerRule, testing::Values(
    LayerCase { 0, ViewLayer::PAGE, ViewLayer::PAGE },
    LayerCase { 1, ViewLayer::PAGE, ViewLayer::POPUP },
    LayerCase { 0, ViewLayer::POPUP, ViewLayer::PAGE },
    LayerCase { 2, ViewLayer::PAGE, ViewLayer::PAGE },
    LayerCase { 2, ViewLayer::POPUP, ViewLayer::POPUP },
    LayerCase { -1, ViewLayer::PAGE, ViewLayer::PAGE }),
    [](const auto& info) {
        // Test names may not contain a minus sign, so the order is shifted by one: -1 becomes
        // Order0 and 2 becomes Order3. The suffix keeps cases with the same order apart.
        return "Order" + std::to_string(info.param.sortingOrder + 1) + (info.param.before == ViewLayer::POPUP ? "FromPopup" : "FromPage");
    });

TEST_F(ViewTest, NearestCanvasWins)
{
    auto* screen = MakeScreen(0);
    // The outer canvas says page and the panel's says popup; the search stops at the first one it
    // meets.
    screen->Owner()->Parent()->AddComponent<engine::Canvas>()->SetSortingOrder(1);
    screen->SetLayer();
    EXPECT_EQ(screen->LayerId(), ViewLayer::POPUP);
}

TEST_F(ViewTest, ScreenWithoutACanvasCannotTakeALayer)
{
    auto* screen = engine::GameObject::Create("Loose")->AddComponent<Screen>();
    EXPECT_FALSE(screen->SetLayer());
    EXPECT_EQ(screen->LayerId(), ViewLayer::PAGE);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "View 'Loose' (Unassigned) has no enclosing canvas"));
}

TEST_F(ViewTest, ReopeningAVisibleScreenGetsNewExtrasWithoutAnEnable)
{
    auto* screen = MakeScreen(1, ViewKey::Toast);
    screen->SetExtras(std::string("first"));
    Step(1);
    screen->SetExtras(std::string("second"));
    // Extras must be set before this call, since Reopened reads them.
    screen->Reopened();
    EXPECT_EQ(screen->enables, 1);
    EXPECT_EQ(screen->reopens, 1);
    EXPECT_EQ(screen->shown, "second");
}

TEST(ViewKeyTest, KeysKeepTheirNumbers)
{
    EXPECT_EQ(qb::ViewKeyCount, 57);
    EXPECT_EQ(static_cast<int>(ViewKey::Alert), 1);
    EXPECT_EQ(static_cast<int>(ViewKey::CurrencyAddedView), 23);
    EXPECT_EQ(static_cast<int>(ViewKey::NetworkLost), 44);
    EXPECT_EQ(static_cast<int>(ViewKey::GameRequest), 56);
    EXPECT_STREQ(qb::ViewKeyName(ViewKey::PiggyBroken), "PiggyBroken");
    // Keys run from 0 to 56, so 57 is the first number without a name and gives an empty string,
    // not null.
    EXPECT_STREQ(qb::ViewKeyName(static_cast<ViewKey>(57)), "");
    EXPECT_EQ(static_cast<int>(ViewLayer::POPUP), 1);
}

}
