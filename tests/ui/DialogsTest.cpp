/*
 * Drives the alert, toast and loader screens through the navigator, as the game would, and checks
 * their texts, buttons and closing times. Each fixture or test adds the screen it needs and then
 * calls Register, after which the navigator can open it. Time passes only through Step and
 * Seconds, so the checks sit just before and just after each expected change. The fixture's hidden
 * list shows which views the navigator was told had gone.
 */
#include "ScreenFixture.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "ui/AlertView.h"
#include "ui/LoaderView.h"
#include "ui/ToastView.h"

#include <gmock/gmock.h>

namespace {

using qb::ViewKey;
using qb::test::Tap;
using testing::ElementsAre;

// A name that is not found counts as inactive. The hierarchy check means that a button under a
// switched-off parent is inactive too.
bool IsActive(const char* name)
{
    auto* object = qb::test::FindObject(name);
    return object && object->ActiveInHierarchy();
}

class AlertViewTest : public qb::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        _alert = AddScreen(qb::BuildAlertView);
        Register();
    }

    // Opens, fills at the start moment and lets the panel finish popping in.
    void Open(std::function<void(qb::ViewManager&)> open)
    {
        open(Navigator());
        Seconds(1);
    }

    qb::AlertView* _alert { nullptr };
};

TEST_F(AlertViewTest, ShowsTheRecordAndOnlyTheButtonsItAsksFor)
{
    // With no decline label given, the Decline button stays away; the unclosable form further down
    // turns this round, offering Decline and no Close.
    Open([](auto& navigator) { navigator.Alert("Connection Refused", "Please try again.", "Reconnect"); });
    EXPECT_EQ(_alert->_textTitle->GetText(), "Connection Refused");
    EXPECT_EQ(_alert->_textMessage->GetText(), "Please try again.");
    EXPECT_EQ(qb::test::FindObject("Accept")->GetComponentInChildren<engine::Text>()->GetText(), "Reconnect");
    EXPECT_FALSE(IsActive("Decline"));
    EXPECT_TRUE(IsActive("Close"));

    // The same view serves both alerts, so the first has to finish closing before the second is
    // opened.
    Tap("Close");
    Seconds(1);
    Open([](auto& navigator) { navigator.AlertUnclosable("Leave?", "The game is lost.", "Yes", {}, "No"); });
    EXPECT_TRUE(IsActive("Decline"));
    EXPECT_FALSE(IsActive("Close"));
    EXPECT_EQ(qb::test::FindObject("Decline")->GetComponentInChildren<engine::Text>()->GetText(), "No");
}

TEST_F(AlertViewTest, AcceptRunsItsCallbackAtOnceAndThePanelClosesAfterHalfASecond)
{
    int accepted = 0;
    int declined = 0;
    Open([&](auto& navigator) { navigator.Alert("T", "M", "OK", [&] { ++accepted; }, "No", [&] { ++declined; }); });
    Tap("Accept");
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(declined, 0);
    EXPECT_TRUE(_alert->Owner()->ActiveSelf());
    // Brackets the half-second close: the panel is still up at 0.45 s and gone at 0.55 s. The
    // callback was already counted before any frame passed, so it does not wait for the panel.
    Seconds(0.45);
    EXPECT_TRUE(_alert->Owner()->ActiveSelf());
    Seconds(0.1);
    EXPECT_FALSE(_alert->Owner()->ActiveSelf());
    EXPECT_FALSE(Navigator().IsOpen(ViewKey::Alert));
    EXPECT_TRUE(hidden.empty()); // the panel closes without the navigator
}

TEST_F(AlertViewTest, DeclineRunsTheDeclineCallbackAndCloseRunsNone)
{
    std::vector<std::string> calls;
    auto open = [&](auto& navigator) {
        navigator.Alert("T", "M", "OK", [&] { calls.push_back("accept"); }, "No", [&] { calls.push_back("decline"); });
    };
    // The same alert is opened twice, once for Decline and once for Close. A single entry at the
    // end shows both that Close calls nothing and that the first round leaves no callback behind
    // to run in the second.
    Open(open);
    Tap("Decline");
    Seconds(1);
    Open(open);
    Tap("Close");
    Seconds(1);
    EXPECT_THAT(calls, ElementsAre("decline"));
    EXPECT_FALSE(_alert->Owner()->ActiveSelf());
}

TEST_F(AlertViewTest, WithoutARecordTheButtonsOnlyClose)
{
    // The payload is a plain string and not an alert record, so there is no callback to find;
    // Accept must still close the panel.
    Open([](auto& navigator) { navigator.Show(ViewKey::Alert, std::string("not an alert")); });
    Tap("Accept");
    Seconds(1);
    EXPECT_FALSE(_alert->Owner()->ActiveSelf());
}

class ToastViewTest : public qb::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        _toast = AddScreen(qb::BuildToastView);
        Register();
        // Read before any toast has moved the container, as the tests measure the drop-in and the
        // exit against this height.
        _restingY = _toast->container->Position().y;
    }

    std::string Shown() const { return _toast->textMessage->GetText(); }
    bool Open() const { return _toast->IsActiveAndEnabled(); }
    float Alpha() const { return _toast->container->Owner()->GetComponent<engine::CanvasGroup>()->Alpha(); }
    float Y() const { return _toast->container->Position().y; }

    qb::ToastView* _toast { nullptr };
    float _restingY { 0 };
};

TEST_F(ToastViewTest, DropsInStaysAndLeavesOnItsTimeline)
{
    // The toast reaches its place within about 0.4 s, starts to leave 2 s after opening and has
    // closed before 2.47 s.
    Navigator().Toast("Saved");
    Step();
    EXPECT_EQ(Shown(), "Saved");
    EXPECT_GT(Y(), _restingY + 50); // one panel height above its resting place
    Seconds(0.4);
    EXPECT_NEAR(Y(), _restingY, 0.5);
    EXPECT_NEAR(Alpha(), 1, 1e-3);
    Seconds(1.55); // 1.97 s
    EXPECT_NEAR(Y(), _restingY, 0.5);
    Seconds(0.25); // 2.22 s: leaving
    EXPECT_TRUE(Open());
    EXPECT_GT(Y(), _restingY + 50);
    Seconds(0.25); // 2.47 s
    EXPECT_FALSE(Open());
    EXPECT_THAT(hidden, ElementsAre(ViewKey::Toast));
}

TEST_F(ToastViewTest, QueuedToastsFollowEveryTwoSecondsThenThePanelLeaves)
{
    // The toasts arrive at 0, 0.5 and 1 s, but their turns begin at about 0, 2 and 4 s: each waits
    // for the one before it to have its full time. The toast on show is not part of QueuedCount,
    // hence 2 and not 3.
    Navigator().Toast("one");
    Seconds(0.5);
    Navigator().Toast("two");
    Seconds(0.5);
    Navigator().Toast("three");
    EXPECT_EQ(_toast->QueuedCount(), 2u);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Log, "Reopened toast!"));
    Seconds(0.95); // 1.95 s
    EXPECT_EQ(Shown(), "one");
    Seconds(0.1); // 2.05 s: the second drops in anew
    EXPECT_EQ(Shown(), "two");
    EXPECT_GT(Y(), _restingY + 50);
    Seconds(1.9);
    EXPECT_EQ(Shown(), "two");
    Seconds(0.1); // 4.05 s
    EXPECT_EQ(Shown(), "three");
    Seconds(1.9); // 5.95 s
    EXPECT_TRUE(Open());
    EXPECT_NEAR(Y(), _restingY, 0.5);
    Seconds(0.6); // 6.55 s (each hand-over starts its timer on the next frame)
    EXPECT_FALSE(Open());
    // One entry for three toasts: passing from one to the next does not hide the view, only the
    // final exit does.
    EXPECT_THAT(hidden, ElementsAre(ViewKey::Toast));
}

TEST_F(ToastViewTest, TheCloseTimerCountsRealTime)
{
    // At quarter speed, 2.05 s of real time is only about 0.51 s of game time. A timer on game
    // time would still have the toast at rest here, so a height above the resting place shows that
    // the real clock is used.
    engine::Time::SetTimeScale(0.25);
    Navigator().Toast("slow game, same toast");
    Seconds(2.05);
    EXPECT_TRUE(Open());
    EXPECT_GT(Y(), _restingY); // leaving already, however slowly
}

TEST_F(ToastViewTest, CloseShowsTheNextAtOnceOrLeavesAtOnce)
{
    Navigator().Toast("one");
    Step();
    Navigator().Toast("two");
    Seconds(0.5);
    Tap("Close");
    EXPECT_EQ(Shown(), "two");
    // The first toast's timer would have run out at 2 s, about 1.5 s after this tap. The second
    // still being at rest after 1.9 s shows that the old timer no longer counts.
    Seconds(1.9); // the new toast keeps its whole delay
    EXPECT_NEAR(Y(), _restingY, 0.5);
    // The queue is empty now, so the same button starts the exit instead of bringing up another
    // toast.
    Tap("Close");
    Seconds(0.45);
    EXPECT_FALSE(Open());
}

TEST_F(ToastViewTest, AToastDuringTheExitIsDroppedAndOneAfterItOpensAnew)
{
    Navigator().Toast("one");
    // 2.1 s is inside the exit. A toast sent now still enters the queue, but closing empties it
    // without showing the message.
    Seconds(2.1);
    Navigator().Toast("during the exit");
    EXPECT_EQ(_toast->QueuedCount(), 1u);
    Seconds(0.4);
    EXPECT_FALSE(Open());
    EXPECT_EQ(_toast->QueuedCount(), 0u);
    Navigator().Toast("after");
    Step();
    EXPECT_TRUE(Open());
    EXPECT_EQ(Shown(), "after");
}

TEST_F(ToastViewTest, HidingTheToastDropsTheQueue)
{
    Navigator().Toast("one");
    Navigator().Toast("two");
    Step();
    Navigator().Hide(ViewKey::Toast);
    EXPECT_EQ(_toast->QueuedCount(), 0u);
    // Removes the entry left by the Hide call, so anything found after the 3 s wait, which is
    // longer than the 2 s timer, would come from a timer that had survived.
    hidden.clear();
    Seconds(3);
    EXPECT_TRUE(hidden.empty()); // no late timer hides it again
    Navigator().Show(ViewKey::Toast);
    Step();
    EXPECT_FALSE(Open()); // no record: it closes at once
}

class LoaderViewTest : public qb::test::ScreenTest {};

TEST_F(LoaderViewTest, ShowsTheMessageAndHidesAfterItsExit)
{
    auto* loader = AddScreen(qb::BuildLoaderView);
    Register();
    Navigator().ShowLoader("Purchasing the item, please don't close the app.");
    Seconds(1);
    EXPECT_EQ(loader->textMessage->GetText(), "Purchasing the item, please don't close the app.");
    Navigator().HideLoader();
    // The exit takes between 0.7 and 0.8 s, and the navigator hears of it only when it is over.
    Seconds(0.7);
    EXPECT_TRUE(loader->IsActiveAndEnabled());
    Seconds(0.1);
    EXPECT_FALSE(loader->Owner()->ActiveSelf());
    EXPECT_THAT(hidden, ElementsAre(ViewKey::Loader));

    Navigator().Show(ViewKey::Loader);
    Step();
    EXPECT_EQ(loader->textMessage->GetText(), "");
}

TEST_F(LoaderViewTest, HidingAMissingLoaderIsLoggedOnly)
{
    // No loader is added before registering, so HideLoader has nothing to act on. The problem must
    // reach the log at exception level while the call itself returns normally.
    Register();
    Navigator().HideLoader();
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Exception, "no loader screen"));
}

}
