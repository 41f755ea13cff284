// The table in a window that changes shape while a hand is dealt, on the client's own
// scaled canvases: a squarer window sees more of the table, the player's seat stays
// clear of the hand and the deadwood counter clear of the Pass button.
#include "ClientTableFixture.h"
#include "FirstScene.h"

#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "engine/WorldText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "table/cards/Card.h"
#include "table/ending/DeadwoodSumLabel.h"
#include "table/ending/EndingGroup.h"

namespace qb::test {
namespace {

// A window size in pixels; name serves both as the test instance's name and as the suffix of its
// pictures, as in table-window-1440x1080.
struct WindowShape {
    const char* name;
    int width;
    int height;
};

class TableAspectTest : public ClientTableFixture, public testing::WithParamInterface<WindowShape> {
protected:
    // Replaces the fixture's page with the one AddTableScreen builds on screen canvases, so the
    // parts passed in go unused.
    TableView* BuildPage(const TablePageParts&) override
    {
        engine::Art::RegisterAll();
        return AddTableScreen(*rig.navigator, *MakeScreenCanvas("Page Canvas", 0), *MakeScreenCanvas("Popup Canvas", 1));
    }

    // Projects the lower-left and upper-right corners at z = 0 through the main camera. Two
    // corners are enough as long as the camera is not rotated. The result depends on the window
    // size of the moment, so it must be taken again after a resize.
    static engine::Rect OnScreen(engine::Rect world)
    {
        const auto* camera = engine::Camera::Main();
        const auto low = camera->WorldToScreenPoint({ world.XMin(), world.YMin(), 0 }).XY();
        const auto high = camera->WorldToScreenPoint({ world.XMax(), world.YMax(), 0 }).XY();
        return engine::Rect::MinMax(low, high);
    }

    // The comparisons are strict, so rectangles that only share an edge do not overlap: spans 0 to
    // 10 and 10 to 20 fail at 10 < 10.
    static bool Overlap(const engine::Rect& a, const engine::Rect& b)
    {
        return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
    }

    // Whether the world's deadwood counter runs into the Pass button.
    bool CounterUnderPass() const
    {
        // The button's WorldRect is compared directly with projected pixels, which works only
        // while the canvas lays out its world space in screen pixels.
        const auto pass = engine::RectTransform::Of(FindObject("Pass"))->WorldRect();
        return Overlap(pass, OnScreen(FindObject("Deadwood")->GetComponent<engine::WorldText>()->Bounds()));
    }

    // The cards of the fan that the player's seat covers, by rank and suit.
    std::vector<std::string> CardsUnderTheSeat() const
    {
        const auto seat = engine::RectTransform::Of(FindObject("Seat Bottom"))->WorldRect();
        std::vector<std::string> covered;
        for (Card* card : TheHand()->Cards())
            for (auto* face : card->Owner()->GetComponentsInChildren<engine::SpriteRenderer>(false))
                if (Overlap(seat, OnScreen(face->Bounds()))) {
                    // One covered face is enough; leaving the inner loop keeps a card with several
                    // sprites from being listed twice.
                    covered.push_back(card->ToString());
                    break;
                }
        return covered;
    }
};

TEST_P(TableAspectTest, TheSeatStaysClearOfTheHandWhenTheWindowTurnsSquarer)
{
    rig.navigator->Show(ViewKey::Table);
    JoinTable(false);
    Receive({ { "_c", "tb_12" }, { "player", PlayerJson(BotId, 1) } });
    json start = StartMessage(1, 0, HandOfTen());
    start["ps"] = json::array({ PlayerJson(MeId, 0, 0, true), PlayerJson(BotId, 1, 0, true) });
    Receive(start);
    ASSERT_TRUE(RunUntil(GameState::MyTurn, 20));
    Run(1);
    // The wide window must be clear to begin with; otherwise a failure after the resize would not
    // show that the resize caused it.
    ASSERT_TRUE(CardsUnderTheSeat().empty()) << "16:9";
    ASSERT_FALSE(CounterUnderPass()) << "16:9";
    const float wideLens = engine::Camera::Main()->OrthographicSize();

    engine::Screen::SetSize(GetParam().width, GetParam().height);
    Run(0.5);
    EXPECT_GT(engine::Camera::Main()->OrthographicSize(), wideLens) << "the lens widens";
    EXPECT_TRUE(CardsUnderTheSeat().empty()) << testing::PrintToString(CardsUnderTheSeat());
    EXPECT_FALSE(CounterUnderPass());
    Shoot(std::string("table-window-") + GetParam().name);

    engine::Screen::SetSize(1920, 1080);
    Run(0.5);
    EXPECT_FLOAT_EQ(engine::Camera::Main()->OrthographicSize(), wideLens) << "and narrows again";
}

// The reveal in windows of several shapes, the last one taken after the table was built:
// both seats glide to places wholly on the screen, clear of every shortcut still shown,
// and the opponent's count is not drawn under one.
class RevealAspectTest : public TableAspectTest {
protected:
    // Object names looked up in the scene. ShortcutsUnder passes over a name it does not find, so
    // an object renamed on the page must be renamed here too.
    static constexpr const char* Shortcuts[] { "ChallengeTracker", "TableLeagueButton", "HowTo", "PiggyBankButton",
        "LuckyWheelButton", "HowToButton" };

    std::vector<std::string> ShortcutsUnder(const engine::Rect& area) const
    {
        std::vector<std::string> covered;
        for (const char* name : Shortcuts) {
            auto* shortcut = FindObject(name);
            // A shortcut counts only while it is active and its effective alpha is above 0.05, so
            // one faded out for the reveal may lie under a seat.
            if (shortcut && shortcut->ActiveInHierarchy() && engine::CanvasGroup::EffectiveAlpha(shortcut) > 0.05f
                && Overlap(area, engine::RectTransform::Of(shortcut)->WorldRect()))
                covered.push_back(name);
        }
        return covered;
    }

    static bool OnTheScreen(const engine::Rect& area)
    {
        return area.XMin() >= 0 && area.YMin() >= 0 && area.XMax() <= float(engine::Screen::Width())
            && area.YMax() <= float(engine::Screen::Height());
    }
};

TEST_P(RevealAspectTest, BothSeatsStayOnTheScreenAndClearOfTheShortcuts)
{
    rig.navigator->Show(ViewKey::Table);
    JoinTable(true, true);
    // Here the window changes before the deal, so the cards are dealt into the new shape; the test
    // above resizes with the hand already on the table.
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    Run(0.5);
    DealHand(2, HandOfTen());
    EXPECT_TRUE(CardsUnderTheSeat().empty()) << "dealt in this window: " << testing::PrintToString(CardsUnderTheSeat());
    Receive(BotKnock());
    // Steps of 0.05 seconds, at most 200 of them, give the reveal up to 10 seconds to start and
    // stop close to the moment it does.
    for (int frame = 0; frame < 200 && !Reveal()->InAnimation(); ++frame)
        Run(0.05);
    ASSERT_TRUE(Reveal()->InAnimation());
    auto* count = Reveal()->opponentDeadwoodSumLabel->GetComponent<engine::WorldText>();
    // The count's label becoming active marks the moment to measure; this waits another 10 seconds
    // at most.
    for (int frame = 0; frame < 200 && !count->Owner()->ActiveInHierarchy(); ++frame)
        Run(0.05);
    ASSERT_TRUE(count->Owner()->ActiveInHierarchy()) << "the counting has begun";

    for (const char* seat : { "Seat Bottom", "Seat Top" }) {
        const auto area = engine::RectTransform::Of(FindObject(seat))->WorldRect();
        EXPECT_TRUE(OnTheScreen(area)) << seat << " at " << area.XMin() << ", " << area.YMin() << " to " << area.XMax()
                                       << ", " << area.YMax();
        EXPECT_TRUE(ShortcutsUnder(area).empty()) << seat << ": " << testing::PrintToString(ShortcutsUnder(area));
    }
    EXPECT_TRUE(ShortcutsUnder(OnScreen(count->Bounds())).empty()) << testing::PrintToString(ShortcutsUnder(OnScreen(count->Bounds())));
    for (const auto* groups : { &Reveal()->PlayerGroups(), &Reveal()->OpponentGroups() })
        for (EndingGroup* group : *groups)
            for (Card* card : group->Cards())
                for (auto* face : card->Owner()->GetComponentsInChildren<engine::SpriteRenderer>(false))
                    EXPECT_TRUE(ShortcutsUnder(OnScreen(face->Bounds())).empty())
                        << card->ToString() << ": " << testing::PrintToString(ShortcutsUnder(OnScreen(face->Bounds())));
    Shoot(std::string("ending-reveal-") + GetParam().name);

    ASSERT_TRUE(RunUntil(GameState::BetweenRounds, 15));
    Run(1);
    // Slightly under 1 tolerates a fade that has not quite reached full alpha.
    EXPECT_GT(engine::CanvasGroup::EffectiveAlpha(FindObject("HowTo")), 0.95f) << "the shortcuts come back after the reveal";
}

// The suite derives from TableAspectTest but needs its own instantiation. Shapes of 16:9 can be
// listed here, since its test does not compare the lens. The names are written like 1920x1080
// because test names take only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Windows, RevealAspectTest,
    testing::Values(WindowShape { "1920x1080", 1920, 1080 }, WindowShape { "1728x972", 1728, 972 },
        WindowShape { "1440x1080", 1440, 1080 }, WindowShape { "1024x768", 1024, 768 }, WindowShape { "1280x720", 1280, 720 }),
    [](const testing::TestParamInfo<WindowShape>& info) { return std::string(info.param.name); });

// All three shapes are squarer than 16:9 (1.33, 1.33 and 1.6 against 1.78), which the check for a
// wider lens relies on; a 16:9 size belongs in the other list.
INSTANTIATE_TEST_SUITE_P(Windows, TableAspectTest,
    testing::Values(WindowShape { "1440x1080", 1440, 1080 }, WindowShape { "1024x768", 1024, 768 }, WindowShape { "1280x800", 1280, 800 }),
    [](const testing::TestParamInfo<WindowShape>& info) { return std::string(info.param.name); });

}
}
