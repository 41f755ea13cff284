// The chests a game-template card shows: one icon per chest kind that drops at its
// template, and the bubble a tap on an icon brings up over the card.
#include "economy/chests/ChestManager.h"
#include "engine/ManualClock.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyChests.h"
#include "lobby/SaloonTabs.h"
#include "support/UiInput.h"

#include "LobbyFixture.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

// The catalogue loaded here decides every expected icon: template 11 drops kind 1, template 12
// drops kinds 1, 2 and 3, template 32 drops kind 3, and no kind lists template 21. Changing a drop
// list in SetUp changes what the cases below must expect.
class TemplateChestsTest : public LobbyFixture {
protected:
    void SetUp() override
    {
        LobbyFixture::SetUp();
        // A fixed screen size keeps the tap positions, which are worked out in screen coordinates,
        // the same on every run. TearDown resets it so the size does not carry over to other
        // tests.
        engine::Screen::SetSize(1920, 1080);
        ChestManager::Instance()->Authorized({ { "info",
                                                   json::array({ Kind(1, "Bronze Chest", 45, 500, 1500, { 11, 12 }),
                                                       Kind(2, "Silver Chest", 180, 2500, 6000, { 12 }),
                                                       Kind(3, "Gold Chest", 480, 10000, 25000, { 12, 32 }) }) },
            { "chests", json::array() } });
        card = GameTemplateItem::Create(rig.pages);
        Step();
    }
    void TearDown() override
    {
        engine::Screen::Reset();
        LobbyFixture::TearDown();
    }

    static json Kind(int id, const char* name, int minutes, int minChips, int maxChips, json drops)
    {
        return { { "id", id }, { "tier", id }, { "name", name }, { "duration", minutes }, { "unlock_gem_cost_per_minute", 0.1f },
            { "min_chips", minChips }, { "max_chips", maxChips }, { "can_be_dropped_at", drops } };
    }

    void ShowTemplate(int id)
    {
        card->UpdateGameTemplateData(GameTemplateData::FromJson(Template(id, 250, 100)));
        Step();
    }
    // Reads the card's row afresh on each call, in child order. An icon that is already destroyed
    // may still hang in the row after a template change, so it is skipped. Fetch the list again
    // after ShowTemplate instead of keeping the pointers.
    std::vector<LockedChest*> Icons() const
    {
        std::vector<LockedChest*> icons;
        auto* row = card->chestHolder.Get();
        for (size_t i = 0; i < row->ChildCount(); ++i)
            if (!row->Child(i)->IsDestroyed())
                icons.push_back(row->Child(i)->GetComponent<LockedChest>());
        return icons;
    }
    // The bounds-checked at() makes a missing icon throw here instead of tapping at a meaningless
    // position.
    void TapIcon(size_t index) { TapAt(ScreenCenterOf(Icons().at(index)->Owner())); }
    ChestContentDisplayer& Bubble() const { return *card->chestContentDisplayer; }
    float BubbleAlpha() const { return Bubble().Owner()->GetComponent<engine::CanvasGroup>()->Alpha(); }
    static void Advance(float seconds) { engine::ManualClock().Advance(seconds); }

    GameTemplateItem* card { nullptr };
};

struct TemplateCase {
    const char* name;
    int templateId;
    std::vector<int> kinds;
};

class TemplateChestIconsTest : public TemplateChestsTest, public testing::WithParamInterface<TemplateCase> {};

TEST_P(TemplateChestIconsTest, OneIconPerKindThatDropsThereInCatalogueOrder)
{
    ShowTemplate(GetParam().templateId);
    std::vector<int> shown;
    // Starts far to the left so the first icon passes wherever it sits; each later one must lie
    // more than an icon's width right of the one before.
    float lastX = -1e9f;
    for (auto* icon : Icons()) {
        shown.push_back(icon->Chest()->Id);
        const float x = engine::RectTransform::Of(icon->Owner())->AnchoredPosition().x;
        EXPECT_GT(x, lastX + LockedChest::IconWidth) << "the icons sit side by side";
        lastX = x;
    }
    EXPECT_EQ(shown, GetParam().kinds);
}

// Template 21 yields no icons, so the loop body never runs and two empty lists are compared.
// Template 32 shows that kinds 1 and 2 are left out, not merely placed after kind 3.
INSTANTIATE_TEST_SUITE_P(Templates, TemplateChestIconsTest,
    testing::Values(TemplateCase { "None", 21, {} }, TemplateCase { "One", 11, { 1 } },
        TemplateCase { "Three", 12, { 1, 2, 3 } }, TemplateCase { "LastKindOnly", 32, { 3 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TemplateChestsTest, ShowingAnotherTemplateReplacesTheIcons)
{
    ShowTemplate(12);
    // Going from three icons to one exposes leftovers: if the old row stayed, four would be
    // counted.
    ShowTemplate(11);
    ASSERT_EQ(Icons().size(), 1u);
    EXPECT_EQ(Icons()[0]->Chest()->Id, 1);
}

TEST_F(TemplateChestsTest, ATappedIconShowsItsChestAboveItFadesInHoldsAndFadesOut)
{
    ShowTemplate(12);
    EXPECT_FALSE(Bubble().Owner()->ActiveSelf()) << "hidden when the card starts";
    TapIcon(1);
    ASSERT_TRUE(Bubble().Owner()->ActiveSelf());
    EXPECT_EQ(Bubble().textChestName->GetText(), "Silver Chest");
    // The catalogue gives this kind 180 minutes, and 180 / 60 is 3 hours; its 2500 to 6000 chips
    // are shortened to 2.5K-6K.
    EXPECT_EQ(Bubble().textUnlockDuration->GetText(), "3 hours");
    EXPECT_EQ(Bubble().textChips->GetText(), "2.5K-6K");
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(Bubble().Owner())->AnchoredPosition().x,
        engine::RectTransform::Of(Icons()[1]->Owner())->AnchoredPosition().x);
    EXPECT_FLOAT_EQ(BubbleAlpha(), 0);

    // The second tap lands 0.25 s into the fade-in and is refused, so the Silver Chest stays. The
    // further 0.3 s brings the total to 0.55 s, by when the bubble is fully opaque.
    Advance(0.25f);
    TapIcon(0); // still fading in
    EXPECT_TRUE(Console().ContainsText("Cannot show chest content displayer!"));
    EXPECT_EQ(Bubble().textChestName->GetText(), "Silver Chest");
    Advance(0.3f);
    EXPECT_FLOAT_EQ(BubbleAlpha(), 1);
    Advance(ChestContentDisplayer::HoldSeconds + ChestContentDisplayer::FadeOutSeconds);
    EXPECT_FLOAT_EQ(BubbleAlpha(), 0);
    EXPECT_TRUE(Bubble().Owner()->ActiveSelf()) << "it stays in place, transparent";
    EXPECT_FALSE(Bubble().IsShowing());
}

TEST_F(TemplateChestsTest, ATapDuringTheHoldRestartsTheBubbleAndATapOnItClosesIt)
{
    ShowTemplate(12);
    TapIcon(0);
    // One second past the fade-in puts the next tap in the hold, where it is accepted, unlike a
    // tap during the fade-in.
    Advance(ChestContentDisplayer::FadeInSeconds + 1);
    TapIcon(2);
    EXPECT_EQ(Bubble().textChestName->GetText(), "Gold Chest");
    EXPECT_EQ(Bubble().textUnlockDuration->GetText(), "8 hours");
    Advance(ChestContentDisplayer::FadeInSeconds + 1.5f);
    EXPECT_FLOAT_EQ(BubbleAlpha(), 1) << "the first showing's fade-out was stopped";

    TapAt(ScreenCenterOf(Bubble().Owner()));
    // Closing by tap ends with the object inactive, whereas a bubble that fades out by itself
    // stays active at zero alpha. The extra 0.05 s steps past the end of the fade, and the next
    // icon tap must activate the object again.
    Advance(ChestContentDisplayer::TapHideSeconds + 0.05f);
    EXPECT_FALSE(Bubble().Owner()->ActiveSelf());
    TapIcon(0);
    EXPECT_TRUE(Bubble().Owner()->ActiveSelf());
    EXPECT_EQ(Bubble().textUnlockDuration->GetText(), "45 minutes") << "under an hour it tells its minutes";
}

}
}
