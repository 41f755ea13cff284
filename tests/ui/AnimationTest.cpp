/*
 * Runs screen, side panel, page, list, dot and popup animations against elapsed time and checks
 * what they show at chosen moments. A test builds a small object tree, starts the animation
 * through the navigator, a direct call or the first step, and moves time on with Seconds. Scale,
 * alpha, position and active flags are then read around the moments when a change is due. The ends
 * of animations are seen through events, tasks and the list of hidden screens.
 */
#include "ScreenFixture.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "ui/AppearChildren.h"
#include "ui/InformativePopup.h"
#include "ui/PageAnimation.h"
#include "ui/PaginationDots.h"
#include "ui/SidePopupAnimation.h"
#include "ui/ViewAnimation.h"

#include <gmock/gmock.h>

namespace {

using engine::CanvasGroup;
using engine::GameObject;
using engine::RectTransform;
using qb::ViewKey;
using testing::ElementsAre;

// A screen with no behaviour of its own, so that what happens on show and hide comes from the
// animation beside it.
class Page final : public qb::View {
public:
    void Initialize() override {}
    void Reopened() override {}
};

RectTransform* Rect(const char* name, GameObject* parent) { return RectTransform::CreateObject(name, parent); }
CanvasGroup* Group(const char* name, GameObject* parent) { return Rect(name, parent)->Owner()->AddComponent<CanvasGroup>(); }

class AnimationTest : public qb::test::ScreenTest {};

TEST_F(AnimationTest, AScreenEntranceAndExitFollowTheirTimings)
{
    CanvasGroup* background {};
    RectTransform* title {};
    CanvasGroup* content {};
    qb::ViewAnimation* animation {};
    AddScreen([&](GameObject* canvas) {
        auto* root = Rect("Settings", canvas)->Owner();
        background = Group("Background", root);
        title = Rect("Title", root);
        content = Group("Content", root);
        auto* close = Rect("CloseButton", root)->Owner();
        close->AddComponent<engine::Image>();
        animation = root->AddComponent<qb::ViewAnimation>();
        animation->background = background;
        animation->title = title;
        animation->content = content;
        animation->closeButtons = { close->AddComponent<engine::Button>() };
        auto* view = root->AddComponent<Page>();
        view->SetKey(ViewKey::Settings);
        return view;
    });
    Register();
    int shown = 0;
    int hiddenEnds = 0;
    auto showSub = animation->OnShowAnimationEnded.Subscribe([&] { ++shown; });
    auto hideSub = animation->OnHideAnimationEnded.Subscribe([&] { ++hiddenEnds; });

    Navigator().Show(ViewKey::Settings); // every activation plays the entrance
    // The background leads. At 0.23 s it is past half while title and content are still at zero,
    // at 0.50 s it is full with the content still fading in, and at 0.77 s the whole entrance is
    // over and its end has been raised once.
    Seconds(0.23);
    EXPECT_NEAR(title->LocalScale().x, 0, 1e-4);
    EXPECT_NEAR(content->Alpha(), 0, 1e-4);
    EXPECT_GT(background->Alpha(), 0.5f);
    Seconds(0.27);
    EXPECT_NEAR(background->Alpha(), 1, 1e-3);
    EXPECT_LT(content->Alpha(), 0.95f);
    Seconds(0.27);
    EXPECT_NEAR(title->LocalScale().x, 1, 1e-3);
    EXPECT_NEAR(content->Alpha(), 1, 1e-3);
    EXPECT_EQ(shown, 1);

    // Emptied so that the list holds only what the exit adds. The screen must stay open until the
    // exit has ended: at 0.5 s the content is gone, but the background still shows and nothing is
    // reported as hidden yet.
    hidden.clear();
    qb::test::Tap("CloseButton");
    Seconds(0.5);
    EXPECT_NEAR(content->Alpha(), 0, 1e-3);
    EXPECT_GT(background->Alpha(), 0.1f);
    EXPECT_TRUE(hidden.empty());
    Seconds(0.27);
    EXPECT_EQ(hiddenEnds, 1);
    EXPECT_THAT(hidden, ElementsAre(ViewKey::Settings));
    EXPECT_EQ(shown, 1);
}

TEST_F(AnimationTest, ASidePanelEntersFromOneWidthLeftAndItsExitHidesTheScreen)
{
    RectTransform* panel {};
    CanvasGroup* background {};
    AddScreen([&](GameObject* canvas) {
        auto* root = Rect("Gifts", canvas)->Owner();
        background = Group("Shade", root);
        panel = Rect("Panel", root);
        // The panel rests at x 200 and is 400 wide, so one width to the left puts its hidden
        // position at 200 - 400 = -200.
        panel->Place({ 0.5f, 0.5f }, { 200, 0 }, { 400, 600 });
        auto* animation = root->AddComponent<qb::RightPopupAnimation>();
        animation->background = background;
        animation->content = panel;
        auto* view = root->AddComponent<Page>();
        view->SetKey(ViewKey::Gifts);
        animation->view = view;
        return view;
    });
    Register();
    Navigator().Show(ViewKey::Gifts);
    Step(); // the start moment takes the points and slides in
    auto* animation = panel->Owner()->Parent()->GetComponent<qb::RightPopupAnimation>();
    EXPECT_NEAR(animation->HiddenPosition().x, -200, 1e-3);
    EXPECT_LT(panel->LocalPosition().x, -100);
    Seconds(0.5);
    EXPECT_NEAR(panel->LocalPosition().x, 200, 1e-2);
    EXPECT_NEAR(background->Alpha(), 1, 1e-3);

    hidden.clear();
    // Called directly, as this screen has no close button. The exit lasts between 0.45 and 0.55 s,
    // and the screen is hidden only at its end.
    animation->OnClickClose();
    Seconds(0.45);
    EXPECT_TRUE(hidden.empty());
    Seconds(0.1);
    EXPECT_NEAR(panel->LocalPosition().x, -200, 1e-2);
    EXPECT_THAT(hidden, ElementsAre(ViewKey::Gifts));
}

// Gives its tests a page with a fade target and a scale target but no steps. A test that needs
// steps assigns them before it calls Show or Hide.
class PageAnimationTest : public AnimationTest {
protected:
    void SetUp() override
    {
        AnimationTest::SetUp();
        engine::BuildScope scope;
        auto* root = Rect("Page", nullptr)->Owner();
        _fade = Group("Fade", root);
        _scaled = Rect("Scaled", root);
        _animation = root->AddComponent<qb::PageAnimation>();
    }

    CanvasGroup* _fade {};
    RectTransform* _scaled {};
    qb::PageAnimation* _animation {};
};

TEST_F(PageAnimationTest, StepsStartAtTheirIndexAndOnlyScaleStepsReportTheirEnd)
{
    using qb::AnimationType;
    // A step starts at its index in seconds plus its delay, even if an index in between is unused.
    // The scale step so runs from 2 + 0.25 = 2.25 s to 2.75 s. Neither step gives a toValue, and
    // both end at 1.
    _animation->_showSteps = {
        { .animationType = AnimationType::Fade, .canvasGroup = _fade, .duration = 0.5f, .index = 0 },
        { .animationType = AnimationType::Scale, .transform = _scaled, .duration = 0.5f, .index = 2, .delay = 0.25f },
    };
    std::vector<AnimationType> completed;
    auto sub = _animation->OnAnimationStepComplete.Subscribe([&](const qb::AnimationStep& step) { completed.push_back(step.animationType); });
    auto task = _animation->Show();
    // Show puts the target at zero at once, long before the step's turn, so it is not seen at full
    // size while it waits.
    EXPECT_NEAR(_scaled->LocalScale().x, 0, 1e-4);
    Seconds(0.5);
    EXPECT_NEAR(_fade->Alpha(), 1, 1e-3);
    Seconds(1.75); // 2.25 s: the scale step begins after its index and delay
    EXPECT_NEAR(_scaled->LocalScale().x, 0, 1e-2);
    Seconds(0.5);
    EXPECT_NEAR(_scaled->LocalScale().x, 1, 1e-3);
    Step();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_THAT(completed, ElementsAre(AnimationType::Scale));
}

TEST_F(PageAnimationTest, EmptyStepsAndMissingTargetsAreLogged)
{
    auto show = _animation->Show();
    auto hide = _animation->Hide();
    EXPECT_TRUE(show.IsCompleted());
    EXPECT_TRUE(hide.IsCompleted());
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Animation steps are empty."));
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Animation steps are empty at Hide."));

    // The scale step has no transform. It is logged and passed over, and the fade after it still
    // runs; having reached zero, the fade also deactivates its object.
    _animation->_hideSteps = { { .animationType = qb::AnimationType::Scale },
        { .animationType = qb::AnimationType::Fade, .canvasGroup = _fade, .toValue = 0, .duration = 0.5f } };
    auto task = _animation->Hide();
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Empty transform sent for scale animation"));
    Seconds(0.55);
    EXPECT_NEAR(_fade->Alpha(), 0, 1e-3);
    EXPECT_FALSE(_fade->Owner()->ActiveSelf());
    EXPECT_TRUE(task.IsCompleted());
}

TEST_F(AnimationTest, ChildrenAppearOneASecond)
{
    std::vector<CanvasGroup*> items;
    {
        engine::BuildScope scope;
        auto* root = Rect("List", nullptr)->Owner();
        for (const char* name : { "A", "B", "C" })
            items.push_back(Group(name, root));
        root->AddComponent<qb::AppearChildren>()->_items = items;
    }
    Step(); // start moment
    EXPECT_NEAR(items[2]->Alpha(), 0, 1e-4);
    // Item i fades in between second i and i + 1. C therefore stays at zero until 2 s, checked at
    // 1.95 s when B is almost full, and is full at 3 s.
    Seconds(1);
    EXPECT_NEAR(items[0]->Alpha(), 1, 1e-3);
    Seconds(0.95);
    EXPECT_NEAR(items[2]->Alpha(), 0, 1e-4);
    EXPECT_NEAR(items[1]->Alpha(), 0.95, 0.05);
    Seconds(1.05);
    EXPECT_NEAR(items[2]->Alpha(), 1, 1e-3);
}

TEST_F(AnimationTest, PaginationDotsMarkTheCurrentPage)
{
    engine::Resources::RegisterTemplate("Dot", [] {
        auto* dot = RectTransform::CreateObject("Dot");
        dot->Owner()->AddComponent<engine::Image>();
        return dot->Owner();
    });
    qb::PaginationDots* dots {};
    {
        engine::BuildScope scope;
        auto* root = Rect("Dots", nullptr)->Owner();
        Rect("Placeholder", root);
        dots = root->AddComponent<qb::PaginationDots>();
        dots->dotTemplate = "Dot";
        dots->numPages = 5;
    }
    Step();
    // Five and not six: the placeholder child is gone once the dots for the pages are made.
    ASSERT_EQ(dots->Owner()->ChildCount(), 5u);
    dots->SetCurrentIndex(3);
    auto alphaOf = [&](size_t i) { return dots->Owner()->Child(i)->GetComponent<engine::Image>()->GetColor().a; };
    // The new dot starts from the dim value and brightens over time, so right after the call it
    // looks like the others.
    EXPECT_FLOAT_EQ(alphaOf(3), 0.5f);
    Seconds(0.5);
    for (size_t i : { 0, 1, 2, 4 })
        EXPECT_FLOAT_EQ(alphaOf(i), 0.5f) << i;
    EXPECT_NEAR(alphaOf(3), 1, 1e-3);

    // Only five dots exist. The failure is logged and does not reach the caller, and by then dot 3
    // has already lost its mark, so no page is marked afterwards.
    dots->SetCurrentIndex(7);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Exception, "no dot for page 7"));
    EXPECT_FLOAT_EQ(alphaOf(3), 0.5f);
}

TEST_F(AnimationTest, AnInformativePopupFadesInOnRequestAndOutWhenTapped)
{
    qb::InformativePopup* popup {};
    {
        engine::BuildScope scope;
        auto* canvas = Rect("Canvas", nullptr)->Owner();
        canvas->AddComponent<engine::Canvas>();
        auto* rect = Rect("Info", canvas);
        rect->Stretch();
        rect->Owner()->AddComponent<engine::Image>();
        rect->Owner()->AddComponent<engine::Button>();
        rect->Owner()->AddComponent<CanvasGroup>();
        popup = rect->Owner()->AddComponent<qb::InformativePopup>();
    }
    // The popup is inactive as soon as it is built, so Show has to activate it before fading it
    // in.
    EXPECT_FALSE(popup->Owner()->ActiveSelf());
    popup->Show();
    auto* group = popup->Owner()->GetComponent<CanvasGroup>();
    EXPECT_EQ(group->Alpha(), 0);
    Seconds(0.42);
    EXPECT_NEAR(group->Alpha(), 1, 1e-3);
    qb::test::Tap("Info");
    Seconds(0.2);
    // The object has to stay active until the fade out is over, or the popup would vanish at once.
    EXPECT_TRUE(popup->Owner()->ActiveSelf());
    Seconds(0.25);
    EXPECT_FALSE(popup->Owner()->ActiveSelf());
}

}
