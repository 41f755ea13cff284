/*
 * Checks what the progress, streak, badge and currency widgets write, show and animate for given
 * amounts. Most get their values by direct calls; the gem header takes its value from a fake
 * balance, installed in a seam before the header is built, and follows its update event. Texts and
 * icons are read right after the call, while animated fills, pops and fades need Seconds to pass
 * first.
 */
#include "WidgetFixture.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/InAppProductType.h"
#include "ui/BadgeNotification.h"
#include "ui/ChipLabel.h"
#include "ui/GemBalance.h"
#include "ui/GenericRewardItem.h"
#include "ui/ProgressBar.h"
#include "ui/StreakIcon.h"
#include "ui/UserGemContainer.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetKit.h"

#include <gmock/gmock.h>

namespace {

using engine::GameObject;
using engine::Vector2;

constexpr Vector2 Centre { 0.5f, 0.5f };

// One input with the fill and the three texts it must give. The start value moves only the zero
// point of the fill and the percentage; the other two texts keep the raw values.
struct BarCase {
    int64_t current;
    int64_t maximum;
    int64_t start;
    float fill;
    const char* values;
    const char* onlyCurrent;
    const char* percentage;
};

class ProgressBarTest : public qb::test::WidgetTest, public testing::WithParamInterface<BarCase> {};

TEST_P(ProgressBarTest, FillsAtOnceAndWritesEachTextForm)
{
    const auto& c = GetParam();
    auto* bar = Build([&](GameObject* board) {
        auto* made = qb::WidgetKit::Bar("Bar", board, Centre, { 0, 0 }, { 600, 50 });
        made->startValue = c.start;
        return made;
    });
    // The text is written by SetValues, so the flags for its form are set before it. The false
    // asks for no animation, which lets the fill be checked without running time.
    auto textFor = [&](bool onlyCurrent, bool percentage) {
        bar->showOnlyCurrentValue = onlyCurrent;
        bar->showAsPercentage = percentage;
        bar->SetValues(c.current, c.maximum, false);
        return bar->textProgress->GetText();
    };
    EXPECT_EQ(textFor(false, false), c.values);
    EXPECT_EQ(textFor(true, false), c.onlyCurrent);
    EXPECT_EQ(textFor(false, true), c.percentage);
    EXPECT_FLOAT_EQ(bar->mask->FillAmount(), c.fill);
}

// The fill is (current - start) / (maximum - start): 1500 between 1000 and 2000 gives 500 / 1000 =
// 0.5. In the row 5, 5, 5 that range is zero and the bar counts as full. Halves round to the even
// number, so 12.5 gives 12% and 37.5 gives 38%.
INSTANTIATE_TEST_SUITE_P(Values, ProgressBarTest,
    testing::Values(BarCase { 3, 10, 0, 0.3f, "3 / 10", "3", "30%" }, BarCase { 1, 8, 0, 0.125f, "1 / 8", "1", "12%" },
        BarCase { 3, 8, 0, 0.375f, "3 / 8", "3", "38%" }, BarCase { 1, 400, 0, 0.0025f, "1 / 400", "1", "0%" },
        BarCase { 5, 5, 5, 1, "5 / 5", "5", "100%" }, BarCase { 1500, 2000, 1000, 0.5f, "1,500 / 2,000", "1,500", "50%" }),
    [](const testing::TestParamInfo<BarCase>& info) {
        // Test names may hold only letters, digits and underscores and must differ, so the values
        // are joined by words, as in 3Of10From0.
        return std::to_string(info.param.current) + "Of" + std::to_string(info.param.maximum) + "From"
            + std::to_string(info.param.start);
    });

class CurrencyWidgetsTest : public qb::test::WidgetTest {};

TEST_F(CurrencyWidgetsTest, AnAnimatedBarEasesToItsFillInOneSecond)
{
    auto* bar = Build([](GameObject* board) { return qb::WidgetKit::Bar("Bar", board, Centre, { 0, 0 }, { 600, 50 }); });
    bar->SetValues(3, 4, true);
    Seconds(0.5);
    // Half way through the time an even pace would stand at 0.375; being past 0.6 shows that the
    // bar slows down towards its end.
    EXPECT_GT(bar->mask->FillAmount(), 0.6f);
    EXPECT_LT(bar->mask->FillAmount(), 0.75f);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(bar->mask->FillAmount(), 0.75f);
    // Empties the fill at once but leaves the text of the last values.
    bar->ResetFill();
    EXPECT_EQ(bar->mask->FillAmount(), 0);
    EXPECT_EQ(bar->textProgress->GetText(), "3 / 4");
}

TEST_F(CurrencyWidgetsTest, StreakIconShowsFromTwoPopsOnlyWhenItAppearsAndCapsAt99)
{
    auto* icon = Build([](GameObject* board) { return qb::WidgetKit::Streak("Streak", board, Centre, { 0, 0 }, 80, "Win streak!"); });
    auto* rect = engine::RectTransform::Of(icon->Owner());
    auto* text = icon->Owner()->GetComponentInChildren<engine::Text>();
    icon->SetCount(1);
    EXPECT_FALSE(icon->Owner()->ActiveSelf());
    icon->SetCount(2);
    EXPECT_TRUE(icon->Owner()->ActiveSelf());
    // Appearing starts the pop from scale 0. Further counts on a visible icon change the text
    // only, so a growing streak does not pop each time.
    EXPECT_EQ(rect->LocalScale().x, 0);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 1);
    icon->SetCount(5);
    EXPECT_EQ(text->GetText(), "5");
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 1);
    icon->SetCount(150);
    EXPECT_EQ(text->GetText(), "99");
}

TEST_F(CurrencyWidgetsTest, StreakTooltipAppearsStaysThreeSecondsAndFades)
{
    auto* icon = Build([](GameObject* board) { return qb::WidgetKit::Streak("Streak", board, Centre, { 0, -200 }, 80, "Win streak!"); });
    icon->SetCount(3);
    Seconds(0.5);
    EXPECT_EQ(icon->canvasTooltip->Alpha(), 0);
    // The tooltip is full within 0.5 s of the tap, still full at 3.3 s and gone by 3.9 s. The fade
    // leaves its object active, so whether it is visible has to be read from the alpha.
    ASSERT_TRUE(qb::test::Tap("Streak"));
    Seconds(0.5);
    EXPECT_FLOAT_EQ(icon->canvasTooltip->Alpha(), 1);
    Seconds(2.8);
    EXPECT_FLOAT_EQ(icon->canvasTooltip->Alpha(), 1);
    Seconds(0.6);
    EXPECT_EQ(icon->canvasTooltip->Alpha(), 0);
    EXPECT_TRUE(icon->canvasTooltip->Owner()->ActiveSelf());
}

TEST_F(CurrencyWidgetsTest, ACountBadgeHidesAtZeroOthersKeepTheirMark)
{
    auto [count, exclamation, fresh] = Build([](GameObject* board) {
        auto* host = qb::WidgetFactory::Panel("Friends", board, Centre, { 0, 0 }, { 200, 200 });
        return std::tuple { qb::WidgetKit::Badge(host->Owner(), qb::NotificationType::Count),
            qb::WidgetKit::Badge(host->Owner(), qb::NotificationType::Exclamation),
            qb::WidgetKit::Badge(host->Owner(), qb::NotificationType::New) };
    });
    count->SetCount(1200);
    EXPECT_TRUE(count->Owner()->ActiveSelf());
    EXPECT_EQ(count->textCount->GetText(), "1,200");
    // Zero hides the badge whose text is the number; the exclamation badge keeps its sign and
    // stays.
    count->SetCount(0);
    EXPECT_FALSE(count->Owner()->ActiveSelf());
    exclamation->SetCount(0);
    EXPECT_TRUE(exclamation->Owner()->ActiveSelf());
    EXPECT_EQ(exclamation->textCount->GetText(), "!");
    EXPECT_EQ(fresh->textCount->GetText(), "NEW");
}

TEST_F(CurrencyWidgetsTest, ChipAndCurrencyLabelsWriteTheirAmounts)
{
    auto [chips, gems] = Build([](GameObject* board) {
        auto* label = engine::RectTransform::CreateObject("Chips", board)->Owner()->AddComponent<qb::ChipLabel>();
        label->textChips = label->Owner()->AddComponent<engine::Text>();
        return std::pair { label, qb::WidgetKit::Currency("Gems", board, Centre, { 0, 0 }, { 300, 60 }, qb::CurrencyType::Gem) };
    });
    chips->UpdateChips(12500);
    EXPECT_EQ(chips->textChips->GetText(), "12,500");
    chips->UpdateChipsWithK(12500);
    EXPECT_EQ(chips->textChips->GetText(), "12.5K");
    gems->SetValue(1234567);
    EXPECT_EQ(gems->textValue->GetText(), "1,234,567");
    EXPECT_FALSE(gems->iconChip->Owner()->ActiveSelf());
    EXPECT_TRUE(gems->iconGem->Owner()->ActiveSelf());
    EXPECT_FALSE(gems->iconKey->Owner()->ActiveSelf());
}

TEST_F(CurrencyWidgetsTest, ARewardTileShowsItsCurrencyPopsInAndShrinksAway)
{
    auto* tile = Build([](GameObject* board) {
        auto* made = qb::WidgetKit::RewardTile("Reward", board, Centre, { 0, 0 }, { 220, 260 });
        made->SetReward(qb::GenericReward::CreateReward(40, qb::GenericReward::Gem));
        return made;
    });
    EXPECT_TRUE(tile->stateGems->ActiveSelf());
    EXPECT_FALSE(tile->stateChips->ActiveSelf());
    EXPECT_FALSE(tile->stateKeys->ActiveSelf());
    EXPECT_TRUE(tile->currencyLabel->iconGem->Owner()->ActiveSelf());
    EXPECT_EQ(tile->currencyLabel->textValue->GetText(), "40");
    // Each picture of a currency carries its letter, so a tile never shows a bare square.
    const auto letterOf = [](GameObject* art) {
        // The true includes inactive objects: the chip and key states are switched off on this gem
        // tile, but their letters are read too.
        auto* letter = art->GetComponentInChildren<engine::Text>(true);
        return letter ? letter->GetText() : std::string("none");
    };
    EXPECT_EQ(letterOf(tile->stateGems), "G");
    EXPECT_EQ(letterOf(tile->stateChips), "$");
    EXPECT_EQ(letterOf(tile->stateKeys), "K");
    EXPECT_EQ(letterOf(tile->currencyLabel->iconGem->Owner()), "G");
    auto* rect = engine::RectTransform::Of(tile->Owner());
    EXPECT_LT(rect->LocalScale().x, 0.5f);
    Seconds(0.5);
    EXPECT_FLOAT_EQ(rect->LocalScale().x, 1);

    // The tile is destroyed at the end of its removal. The handle turns false then, whereas tile
    // and rect are plain pointers and must not be used afterwards.
    engine::Handle<GameObject> object(tile->Owner());
    auto removal = tile->RemoveWithScale(0.3f);
    Seconds(0.2);
    EXPECT_FALSE(removal.IsCompleted());
    Seconds(0.2);
    EXPECT_TRUE(removal.IsCompleted());
    EXPECT_FALSE(object);
}

TEST_F(CurrencyWidgetsTest, ATileOfAnUnknownTypeShowsNoStateAndAChipIcon)
{
    auto* tile = Build([](GameObject* board) {
        auto* made = qb::WidgetKit::RewardTile("Reward", board, Centre, { 0, 0 }, { 220, 260 });
        // None of the three states fits this type, so none is shown, while the currency label
        // falls back on the chip icon.
        made->SetReward(qb::GenericReward::CreateReward(5, qb::GenericReward::ChallengePoints));
        return made;
    });
    EXPECT_FALSE(tile->stateGems->ActiveSelf() || tile->stateChips->ActiveSelf() || tile->stateKeys->ActiveSelf());
    EXPECT_TRUE(tile->currencyLabel->iconChip->Owner()->ActiveSelf());
}

// A balance the tests set by hand; a change of gems is not announced until updated is raised.
class FakeGems final : public qb::GemBalance {
public:
    int Gems() const override { return gems; }
    engine::Subscription SubscribeToGemsUpdated(std::function<void()> listener) override
    {
        return updated.Subscribe(std::move(listener));
    }
    int gems { 0 };
    engine::Event<> updated;
};

class GemContainerTest : public qb::test::WidgetTest {
protected:
    void AddScreens() override { shop = AddStub(qb::ViewKey::Shop); }
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The test keeps only a raw pointer, which is valid as long as the seam holds the source.
        // The balance is set before a header is built, so the header can show it from the start.
        auto source = std::make_shared<FakeGems>();
        gems = source.get();
        gems->gems = 1250;
        qb::GemBalanceSeam.Install(source);
    }

    FakeGems* gems { nullptr };
    StubScreen* shop { nullptr };
};

TEST_F(GemContainerTest, ShowsTheBalanceAndOpensTheShopOnGemsEvenWithoutItsButton)
{
    auto* container = Build([](GameObject* board) {
        auto* made = qb::WidgetKit::GemHeader("Gem Header", board, { 0.5f, 1 }, { 0, -60 }, { 360, 80 });
        made->showPurchaseButton = false;
        return made;
    });
    EXPECT_EQ(container->textGems->GetText(), "1,250");
    EXPECT_FALSE(container->buttonShop->Owner()->ActiveSelf());
    ASSERT_TRUE(qb::test::Tap("Gem Header"));
    ASSERT_TRUE(Navigator().IsOpen(qb::ViewKey::Shop));
    // The shop is told which products to open on; any_cast throws if the extras hold another type.
    EXPECT_EQ(std::any_cast<qb::InAppProductType>(shop->Extras()), qb::InAppProductType::Gems);
}

TEST_F(GemContainerTest, FollowsTheBalanceOnlyWhileEnabled)
{
    auto* container = Build([](GameObject* board) { return qb::WidgetKit::GemHeader("Gem Header", board, Centre, { 0, 0 }, { 360, 80 }); });
    EXPECT_TRUE(container->buttonShop->Owner()->ActiveSelf());
    gems->gems = 10;
    gems->updated.Raise();
    EXPECT_EQ(container->textGems->GetText(), "10");
    // While disabled the header misses the raise with 20. Enabling it does not read the balance
    // again: the text stays at 10 until the next raise.
    container->SetEnabled(false);
    gems->gems = 20;
    gems->updated.Raise();
    container->SetEnabled(true);
    EXPECT_EQ(container->textGems->GetText(), "10");
    gems->updated.Raise();
    EXPECT_EQ(container->textGems->GetText(), "20");
}

}
