/*
 * Tests small screen components one at a time: scaling, safe-area padding, hiding in the tutorial,
 * a countdown, copying text, loading avatars and a cut-out reveal. Each object is built inside a
 * build scope, then the manual clock is stepped and the engine's state is read back. Where a
 * component depends on the clock, the tutorial or a picture source, the test replaces that
 * dependency first. Callbacks are answered by hand, so timing and order are decided by the test.
 */
#include "ScreenFixture.h"
#include "engine/Clipboard.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTree.h"
#include "ui/CanvasScalerAdapter.h"
#include "ui/CopyToClipboardButton.h"
#include "ui/CountdownText.h"
#include "ui/CutoutMaskUI.h"
#include "ui/FacebookImageLoader.h"
#include "ui/FullScreenCutoutAnimation.h"
#include "foundation/TutorialMode.h"
#include "ui/HideInTutorial.h"
#include "ui/ScreenAdjuster.h"

#include <gmock/gmock.h>

namespace {

using engine::GameObject;
using engine::RectTransform;
using namespace std::chrono_literals;

// Builds an object with the given components inside a build scope, as a scene would.
template <class... Components, class Configure>
GameObject* Build(const char* name, Configure configure)
{
    // The scope lasts until the return, so the components are both added and configured within it.
    // The fold below adds them from left to right in the order of the template arguments; callers
    // name the component that is adjusted ahead of the one that adjusts it.
    engine::BuildScope scope;
    auto* object = RectTransform::CreateObject(name)->Owner();
    (object->AddComponent<Components>(), ...);
    configure(*object);
    return object;
}

class ScreenHelpersTest : public qb::test::ScreenTest {};

struct ScalerCase {
    int width;
    int height;
    engine::CanvasScaler::ScreenMatchMode mode;
};

class CanvasScalerAdapterTest : public ScreenHelpersTest, public testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScalerAdapterTest, WideScreensMatchTheHeightOthersKeepTheWholeReference)
{
    // Replaces the fixture's screen size before the canvas exists, so the adapter never meets the
    // old one.
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    auto* canvas = Build<engine::Canvas, engine::CanvasScaler, qb::CanvasScalerAdapter>("Canvas", [](GameObject&) {});
    Step();
    auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
    EXPECT_EQ(scaler->MatchMode(), GetParam().mode);
    // The match value only has a meaning in this mode, where 1 means that the height alone sets
    // the scale.
    if (GetParam().mode == engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight) {
        EXPECT_EQ(scaler->MatchWidthOrHeight(), 1);
    }
}

// The width to height ratios are about 2.22, 1.78 and 1.6. The switch to Expand therefore lies
// between 1.6 and 1.78, with 16:9 itself still on the wide side.
INSTANTIATE_TEST_SUITE_P(Ratios, CanvasScalerAdapterTest,
    testing::Values(ScalerCase { 2400, 1080, engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight },
        ScalerCase { 1920, 1080, engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight },
        ScalerCase { 1280, 800, engine::CanvasScaler::ScreenMatchMode::Expand }));

TEST_F(ScreenHelpersTest, AdjustersPadTheirRowByTheirOwnSafeAreaEdge)
{
    // Each call builds a new pair after the screen is set and reads it through its own pointers,
    // so the pairs of earlier calls, which carry the same names, do not disturb the result.
    auto paddingsFor = [&](engine::Rect safeArea) {
        engine::Screen::SetSize(2400, 1080);
        engine::Screen::SetSafeArea(safeArea);
        auto* left = Build<engine::HorizontalLayoutGroup, qb::LeftScreenAdjuster>("Left", [](GameObject&) {});
        auto* right = Build<engine::HorizontalLayoutGroup, qb::RightScreenAdjuster>("Right", [](GameObject&) {});
        Step();
        return std::pair { left->GetComponent<engine::HorizontalLayoutGroup>()->GetPadding(),
            right->GetComponent<engine::HorizontalLayoutGroup>()->GetPadding() };
    };
    // The area starts at 88 and ends at 88 + 2224 = 2312, which leaves 88 on the right of a 2400
    // wide screen.
    auto [bothLeft, bothRight] = paddingsFor({ 88, 0, 2400 - 176, 1080 });
    EXPECT_EQ(bothLeft.left, 88);
    EXPECT_EQ(bothRight.right, 88);
    EXPECT_EQ(bothRight.left, 0);

    // The area runs from 88.6 to the right edge of the screen, so only the left row has anything
    // to pad.
    auto [leftOnlyLeft, leftOnlyRight] = paddingsFor({ 88.6f, 0, 2400 - 88.6f, 1080 });
    EXPECT_EQ(leftOnlyLeft.left, 88); // truncated
    EXPECT_EQ(leftOnlyRight.right, 0); // a cut-out on the left does not pad the right

    auto [noneLeft, noneRight] = paddingsFor({ 0, 0, 2400, 1080 });
    EXPECT_EQ(noneLeft.left, 0);
    EXPECT_EQ(noneRight.right, 0);
}

TEST_F(ScreenHelpersTest, ElementsHideWhileTheTutorialRunsAtEachActivation)
{
    struct Tutorial final : qb::TutorialMode {
        bool InTutorialMode() const override { return running; }
        bool running { true };
    };
    // Held by the test as well as by the seam, so the mode can be changed after the element was
    // built.
    auto tutorial = std::make_shared<Tutorial>();
    qb::TutorialModeSeam.Install(tutorial);
    auto* element = Build<engine::CanvasGroup, qb::HideInTutorial>("Chat", [](GameObject&) {});
    Step();
    auto* group = element->GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_FALSE(group->BlocksRaycasts()) << "an invisible element takes no taps";
    tutorial->running = false;
    Step();
    EXPECT_EQ(group->Alpha(), 0); // not followed while it stays visible
    // The mode is read again on activation, and the result is visible before any frame is stepped.
    element->SetActive(false);
    element->SetActive(true);
    EXPECT_EQ(group->Alpha(), 1);
    EXPECT_TRUE(group->BlocksRaycasts());
}

// Runs the countdown on a fixed start time plus the engine's real time, so stepping frames moves
// the target closer by an exact amount.
class CountdownTextTest : public ScreenHelpersTest {
protected:
    void SetUp() override
    {
        // The base setup comes first because the replaced clock reads the engine's time and the
        // build below needs the engine.
        ScreenHelpersTest::SetUp();
        // The device clock moves with the manual clock.
        qb::CountdownText::Now = [this] {
            // The engine's time is in fractional seconds, which do not convert implicitly to the
            // clock's own ticks, hence the cast.
            return _start + std::chrono::duration_cast<qb::CountdownText::Clock::duration>(
                std::chrono::duration<double>(engine::Time::RealTime()));
        };
        auto* object = Build<engine::Text, qb::CountdownText>("Timer", [](GameObject& o) {
            auto* countdown = o.GetComponent<qb::CountdownText>();
            countdown->_prefix = "Free in ";
            countdown->_suffix = "!";
        });
        _text = object->GetComponent<engine::Text>();
        _countdown = object->GetComponent<qb::CountdownText>();
    }

    void TearDown() override
    {
        // Now is static and its replacement holds a pointer to this fixture, so the real clock
        // must be put back before the fixture is gone.
        qb::CountdownText::Now = [] { return qb::CountdownText::Clock::now(); };
        ScreenHelpersTest::TearDown();
    }

    // Counts from the moment of the call; the frame stepped afterwards already takes 1/60 s off
    // the time left.
    qb::CountdownText::TimePoint In(std::chrono::milliseconds left) const { return qb::CountdownText::Now() + left; }

    qb::CountdownText::TimePoint _start { std::chrono::sys_days { std::chrono::year { 2026 } / 12 / 27 } };
    engine::Text* _text {};
    qb::CountdownText* _countdown {};
};

TEST_F(CountdownTextTest, UnderAMinuteItCountsSecondsEverySecond)
{
    // The spare 0.7 s keeps the readings away from whole seconds. One frame later 42.68 s are left
    // and the fraction is cut to 42; 1 s later 41.68 s give 41, and another 40 s leave 1.68 s,
    // shown as 1.
    _countdown->SetReadyAt(In(42700ms));
    Step();
    EXPECT_EQ(_text->GetText(), "Free in 42s!");
    Seconds(1);
    EXPECT_EQ(_text->GetText(), "Free in 41s!");
    Seconds(40);
    EXPECT_EQ(_text->GetText(), "Free in 1s!");
    Seconds(3);
    EXPECT_EQ(_text->GetText(), "Free in 1s!"); // under one second left: the last text stays
}

TEST_F(CountdownTextTest, LongerSpansShowHoursAndMinutesEveryThirtySeconds)
{
    _countdown->SetReadyAt(In(2h + 30min + 10s));
    Step();
    EXPECT_EQ(_text->GetText(), "Free in 2h 30m!");
    // By now about 2h 29m 41s are left, so a rewrite would already show 29 minutes. The unchanged
    // text proves that the second write has not happened yet.
    Seconds(29);
    EXPECT_EQ(_text->GetText(), "Free in 2h 30m!");
    Seconds(2); // the second write, 30 s in: 2h 29m 40s left
    EXPECT_EQ(_text->GetText(), "Free in 2h 29m!");
}

TEST_F(CountdownTextTest, AStaticTextStopsTheCountdownFromWriting)
{
    _countdown->SetReadyAt(In(20s));
    Step();
    _countdown->SetAsStaticText("Ready");
    // Long enough for several of the once-a-second writes that a 20 s countdown would otherwise
    // make.
    Seconds(3);
    EXPECT_EQ(_text->GetText(), "Ready");
}

TEST_F(CountdownTextTest, APastTargetWritesNothingAndALaterTargetStillCounts)
{
    // Stands for text that was there before the countdown; a target in the past must leave it
    // alone.
    _text->SetText("layout");
    _countdown->SetReadyAt(In(-5s));
    Seconds(2);
    EXPECT_EQ(_text->GetText(), "layout");
    // The same component is reused, so a target that has already passed must not end its counting
    // for good.
    _countdown->SetReadyAt(In(10500ms));
    Step();
    EXPECT_EQ(_text->GetText(), "Free in 10s!");
}

TEST_F(CountdownTextTest, DisablingStopsItAndEnablingResumesIt)
{
    _countdown->SetReadyAt(In(50500ms));
    Step();
    _countdown->Owner()->SetActive(false);
    // The target is a point in time, so the time spent disabled still counts, although the text
    // stands still meanwhile.
    Seconds(5);
    EXPECT_EQ(_text->GetText(), "Free in 50s!");
    _countdown->Owner()->SetActive(true);
    Step();
    EXPECT_EQ(_text->GetText(), "Free in 45s!"); // 50.5 s less 5 s and two frames
}

struct FormatCase {
    std::chrono::milliseconds left;
    const char* text;
};

// Needs no engine fixture, because the formatting depends on nothing but the duration passed in.
class CountdownFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(CountdownFormatTest, FormatsTheTimeLeft)
{
    EXPECT_EQ(qb::CountdownText::FormatTimeLeft(GetParam().left), GetParam().text);
}

// From a minute up the seconds are dropped, so 61 s give 1m. Zero minutes are left out but the
// space after the hours stays, as in the 3600 s case. Hours do not roll over into days: 24 h and
// 61 s give 24h 1m.
INSTANTIATE_TEST_SUITE_P(Spans, CountdownFormatTest,
    testing::Values(FormatCase { 42700ms, "42s" }, FormatCase { 0ms, "" }, FormatCase { -3s, "" },
        FormatCase { 61s, "1m" }, FormatCase { 3600s, "1h " }, FormatCase { 3660s, "1h 1m" },
        FormatCase { 24h + 1min + 1s, "24h 1m" }, FormatCase { 2h + 30min + 10s, "2h 30m" }));

TEST_F(ScreenHelpersTest, CopyingPutsTheTextOnTheClipboardAndTheLabelRisesAndFades)
{
    engine::Text* source {};
    engine::CanvasGroup* label {};
    auto* button = Build<engine::Image, engine::Button, qb::CopyToClipboardButton>("Copy", [&](GameObject& o) {
        // Both children are created while the button's object is being configured, so the
        // component has its two references before the first frame.
        source = RectTransform::CreateObject("Code", &o)->Owner()->AddComponent<engine::Text>();
        source->SetText("QB-7F3K");
        label = RectTransform::CreateObject("Copied", &o)->Owner()->AddComponent<engine::CanvasGroup>();
        auto* copy = o.GetComponent<qb::CopyToClipboardButton>();
        copy->textToCopy = source;
        copy->textCopied = label;
    });
    Step();
    EXPECT_EQ(label->Alpha(), 0);
    button->GetComponent<engine::Button>()->OnClick.Raise();
    // The clipboard is filled by the click itself; only the label's movement needs frames.
    EXPECT_EQ(engine::Clipboard::Text(), "QB-7F3K");
    auto* rect = RectTransform::Of(label->Owner());
    Seconds(0.5);
    EXPECT_NEAR(rect->LocalPosition().y, 60, 0.1);
    EXPECT_NEAR(label->Alpha(), 1, 1e-3);
    EXPECT_NEAR(rect->LocalScale().x, 1, 1e-3);
    Seconds(1);
    EXPECT_NEAR(label->Alpha(), 1, 1e-3);
    // Rounds to 31 frames, which makes 121 since the click, one more than 2 s. The label was still
    // opaque at 1.5 s, so the whole fade lies in between.
    Seconds(0.52);
    EXPECT_NEAR(label->Alpha(), 0, 1e-3);

    // Without a source the handler must log an error instead of reading through the null pointer;
    // it is called directly here.
    button->GetComponent<qb::CopyToClipboardButton>()->textToCopy = nullptr;
    button->GetComponent<qb::CopyToClipboardButton>()->OnClickCopy();
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Text is not defined!"));
}

class FacebookImageLoaderTest : public ScreenHelpersTest {
protected:
    using SpritePtr = qb::FacebookImageLoader::SpritePtr;

    void SetUp() override
    {
        ScreenHelpersTest::SetUp();
        // One object serves both seams and refers back to the fixture, so changing the fixture's
        // token flag takes effect at once. It is installed before the loader is built.
        auto pictures = std::make_shared<Pictures>(*this);
        qb::PlayerPicturesSeam.Install(pictures);
        qb::PictureDownloadsSeam.Install(pictures);
        auto* object = Build<engine::Image, Loader>("Avatar", [](GameObject&) {});
        image = object->GetComponent<engine::Image>();
        loader = object->GetComponent<Loader>();
    }

    // Avatars named by id, the fixture's default, its token flag; requests are kept to answer later.
    struct Pictures final : qb::PlayerPictures, qb::PictureDownloads {
        explicit Pictures(FacebookImageLoaderTest& test) : test(test) {}
        SpritePtr AvatarSprite(int id) const override { return Sprite("avatar " + std::to_string(id)); }
        SpritePtr DefaultAvatar() const override { return test._default; }
        bool HasFacebookAccessToken() const override { return test.hasToken; }
        void Request(const std::string& query, std::function<void(const Answer&)> callback) override
        {
            // The query and its callback are stored at the same index, so answers[1] replies to
            // the second request, in whatever order a test chooses.
            test.queries.push_back(query);
            test.answers.push_back(std::move(callback));
        }
        FacebookImageLoaderTest& test;
    };

    static SpritePtr Sprite(std::string name) { return std::make_shared<engine::Sprite>(engine::Sprite { name, name, 64, 64 }); }
    // Identifies the shown sprite by name, and copes with an image that has no sprite.
    std::string Shown() const { return image->GetSprite() ? image->GetSprite()->name : "none"; }

    using Loader = qb::FacebookImageLoader;
    SpritePtr _default { Sprite("default") };
    bool hasToken { true };
    std::vector<std::string> queries;
    std::vector<Loader::PictureCallback> answers;
    engine::Image* image {};
    Loader* loader {};
};

TEST_F(FacebookImageLoaderTest, ABuiltInAvatarWinsAndNoIdShowsTheDefault)
{
    // A non-zero avatar number takes precedence over the id, so no request goes out.
    loader->Load("10150", 3);
    EXPECT_EQ(Shown(), "avatar 3");
    loader->Load("", 0);
    EXPECT_EQ(Shown(), "default");
    EXPECT_TRUE(queries.empty());
}

TEST_F(FacebookImageLoaderTest, AProfilePictureReplacesTheDefaultWhenItArrives)
{
    loader->Load("10150", 0);
    EXPECT_THAT(queries, testing::ElementsAre("10150/picture?type=large"));
    // The default fills the image while the request is still open.
    EXPECT_EQ(Shown(), "default");
    answers[0]({ "", Sprite("picture") });
    EXPECT_EQ(Shown(), "picture");

    loader->Load("20240", 0);
    // The picture of the previous player was on show until this load; after a failed answer the
    // default must be there, not that picture.
    answers[1]({ "HTTP 404", nullptr });
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "GetPictureCallback error = HTTP 404"));
    EXPECT_EQ(Shown(), "default");
}

TEST_F(FacebookImageLoaderTest, WithoutATokenOrForAStaleIdNothingReplacesTheDefault)
{
    hasToken = false;
    loader->Load("10150", 0);
    EXPECT_TRUE(queries.empty());
    EXPECT_EQ(Shown(), "default");

    hasToken = true;
    loader->Load("10150", 0);
    // The second load makes the first request stale: its answer is for 10150 while the loader now
    // wants 20240, so the picture must be dropped.
    loader->Load("20240", 0);
    answers[0]({ "", Sprite("old picture") });
    EXPECT_EQ(Shown(), "default");

    // The stored callback outlives the loader, so it has to notice that its target is gone.
    // Nothing is read afterwards, because the image was destroyed with the same object.
    engine::Destroy(loader->Owner());
    Step();
    answers[1]({ "", Sprite("late picture") }); // ignored once the loader is gone
}

TEST_F(ScreenHelpersTest, TheCutoutRevealGrowsItsHoleThenGoesAway)
{
    qb::FullScreenCutoutAnimation* reveal {};
    RectTransform* circle {};
    Build<engine::Canvas>("Table Canvas", [&](GameObject& canvas) {
        auto* overlay = RectTransform::CreateObject("Reveal", &canvas);
        overlay->Stretch();
        auto* mask = overlay->Owner()->AddComponent<qb::CutoutMaskUI>();
        mask->SetColor(engine::Color::Black());
        circle = RectTransform::CreateObject("Circle", overlay);
        // The circle starts with no size in the middle of the overlay. As it is also the mask's
        // shape, resizing it resizes the hole.
        circle->Place({ 0.5f, 0.5f }, { 0, 0 }, { 0, 0 });
        mask->SetMaskShape(circle);
        reveal = overlay->Owner()->AddComponent<qb::FullScreenCutoutAnimation>();
        reveal->background = mask;
        reveal->circle = circle;
    });
    EXPECT_FALSE(reveal->Owner()->ActiveSelf());
    reveal->Show();
    EXPECT_TRUE(reveal->Owner()->ActiveSelf());
    // Half a second is about 65 % of a run that is over by 0.77 s. Steady growth would have passed
    // 1550 by now, so a width below 1200 shows the slow start.
    Seconds(0.5);
    float partway = circle->Size().x;
    EXPECT_GT(partway, 0);
    EXPECT_LT(partway, 1200); // in-circ: slow first
    auto list = engine::UiTree::BuildDrawList();
    ASSERT_EQ(list.commands.size(), 1u);
    // The drawn hole must follow the circle's current width, and its centre is half of the 1920
    // wide screen.
    EXPECT_NEAR(list.commands[0].hole.width, partway, 1e-3);
    EXPECT_NEAR(list.commands[0].hole.Center().x, 960, 1e-3);
    Seconds(0.27);
    EXPECT_FALSE(reveal->Owner()->ActiveSelf());
    EXPECT_NEAR(circle->Size().x, 2400, 1e-3);

    reveal->Show();
    Seconds(0.2);
    reveal->Hide();
    EXPECT_FALSE(reveal->Owner()->ActiveSelf());
    EXPECT_EQ(circle->Size().x, 0);
    // The width must still be 0 a second later, which shows that hiding also stopped the growth
    // already under way.
    Seconds(1);
    EXPECT_EQ(circle->Size().x, 0);
}

}
