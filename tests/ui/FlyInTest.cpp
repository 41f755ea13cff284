/*
 * Checks the counting label and the fly-in animations built on it: the value shown at given
 * moments, the fades around a run and the single completion report. A fly-in run shows its
 * container, starts the emitter's burst and counts its label to the new balance, then ends when
 * the emitter reports its last particle. If that report never comes, a time limit derived from
 * LongestRun ends the run instead. The tests move time by hand and tell the two endings apart by
 * the console messages.
 */
#include "WidgetFixture.h"
#include "engine/GameObject.h"
#include "engine/ParticleEmitter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "ui/FlyInAnimation.h"
#include "ui/IncreasingText.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetKit.h"
#include "foundation/Helpers.h"

#include <cmath>

namespace {

using engine::GameObject;

class IncreasingTextTest : public qb::test::WidgetTest {
protected:
    qb::IncreasingText* Label(bool animateOnEnable = false)
    {
        return Build([animateOnEnable](GameObject* board) {
            auto* text = qb::WidgetFactory::Label("Count", board, { 0.5f, 0.5f }, { 0, 0 }, { 400, 80 }, "", 40);
            auto* count = text->Owner()->AddComponent<qb::IncreasingText>();
            count->_animateOnEnable = animateOnEnable;
            count->_prefix = "+";
            count->_suffix = " chips";
            return count;
        });
    }
    std::string Shown(qb::IncreasingText* count) { return count->Label()->GetText(); }
};

TEST_F(IncreasingTextTest, CountsUpOrDownOverItsLengthAfterItsDelay)
{
    // One pass counts up and one down; the absolute differences let the same checks serve both
    // directions.
    for (auto [from, to] : { std::pair { 0.0f, 12345.0f }, std::pair { 5000.0f, 1000.0f } }) {
        auto* count = Label();
        count->Set(from);
        count->_targetValue = to;
        count->_duration = 2;
        count->StartTween();
        Seconds(0.05);
        EXPECT_EQ(count->_currentValue, from) << "the 0.1 s delay";
        // 1.15 s after the start, so 1.05 s into the 2 s count once the 0.1 s delay is taken off.
        // The last wait brings it to 2.15 s, just past the end at 2.1 s.
        Seconds(1.1);
        EXPECT_GT(std::abs(count->_currentValue - from), std::abs(to - from) / 2) << "out-sine is past halfway at half time";
        EXPECT_NE(count->_currentValue, to);
        Seconds(1);
        EXPECT_EQ(count->_currentValue, to);
        EXPECT_EQ(Shown(count), "+" + qb::Helpers::ToCurrency(int64_t(to)) + " chips");
        // Clears the label away, with a frame for it to go, before the next pass builds another of
        // the same name.
        engine::Destroy(count->Owner());
        Step();
    }
}

TEST_F(IncreasingTextTest, DisablingFreezesAndEnablingCountsOnFromThere)
{
    // Needs animate-on-enable, since it is the enabling further down, not a call to StartTween,
    // that sets the count going again.
    auto* count = Label(true);
    count->Set(0);
    count->_targetValue = 1000;
    count->_duration = 2;
    count->StartTween();
    Seconds(1);
    count->Owner()->SetActive(false);
    float frozen = count->_currentValue;
    std::string shown = Shown(count);
    Seconds(2);
    EXPECT_EQ(count->_currentValue, frozen);
    EXPECT_EQ(Shown(count), shown);
    count->Owner()->SetActive(true);
    // The interrupted count had 1.1 s left (0.1 + 2 - 1), so a plain resume would have reached
    // 1000 by now. A fresh one takes 2.1 s and is done only after the next wait.
    Seconds(1.2);
    EXPECT_GT(count->_currentValue, frozen);
    EXPECT_LT(count->_currentValue, 1000) << "a fresh count of the full length, from the frozen value";
    Seconds(1);
    EXPECT_EQ(Shown(count), "+1,000 chips");
}

TEST_F(IncreasingTextTest, NewTargetRestartsFromTheValueReachedOverTheFullLength)
{
    auto* count = Label();
    count->Set(0);
    count->_targetValue = 100;
    count->_duration = 1;
    count->StartTween();
    Seconds(0.6);
    float reached = count->_currentValue;
    count->UpdateTargetValue(200);
    // On the old clock the count would have ended 1.1 s after the start, and this is 1.5 s. Still
    // being short of 200 shows that the new target got a delay and a full second of its own; 0.3 s
    // later it has arrived.
    Seconds(0.9);
    EXPECT_LT(count->_currentValue, 200);
    EXPECT_GT(count->_currentValue, reached);
    Seconds(0.3);
    EXPECT_EQ(count->_currentValue, 200);
}

TEST_F(IncreasingTextTest, AsyncCountsRunBesideLaterOnesAndEndTheirTask)
{
    auto* count = Label();
    // Both counts write to the same label. The first ends after 0.25 s without stopping the
    // second, which runs for 1 s and so has the last word: 500 and not 10,000.
    auto first = count->UpdateValuesAsync(10000, 0, 0.25f);
    auto second = count->UpdateValuesAsync(500, 0, 1);
    Seconds(0.4);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());
    Seconds(1);
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(Shown(count), "+500 chips");
    // Rounding halves to the even number would give 42 here.
    count->Set(42.5f);
    EXPECT_EQ(Shown(count), "+43 chips") << "N0 rounds halves away from zero";
    count->TextFormat = "N2";
    count->Set(1234.5f);
    EXPECT_EQ(Shown(count), "+1,234.50 chips");
}

// Builds one chips fly-in per test and counts its completion reports, so a test can see that a run
// ended and that it did so only once.
class FlyInTest : public qb::test::WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        chips = Build([](GameObject* board) { return qb::WidgetKit::CurrencyFlyIn("Chips Fly-in", board, qb::CurrencyType::Chip); });
        completions = chips->OnAnimationComplete.Subscribe([this] { ++completed; });
    }

    engine::Vector3 Origin() const { return { 300, 200, 0 }; }
    // Reads the number behind the label, which can be compared exactly without its formatting.
    float Balance() const { return chips->_text->_currentValue; }

    qb::MovingCurrencyAnimation* chips { nullptr };
    int completed { 0 };
    engine::Subscription completions;
};

TEST_F(FlyInTest, TheBalanceCountsForFivePointFiveSecondsAndTheRunEndsAfterTheLastIcon)
{
    // The label waits 0.1 s and counts for 5.5 s, so it arrives at 5.6 s. The checks fall on
    // either side: 0.05 s is still in the delay, 5.45 s is short of the target and 5.65 s has
    // reached it.
    EXPECT_FLOAT_EQ(chips->_text->_duration, 5.5f);
    EXPECT_EQ(chips->_currencyContainer->Alpha(), 0);
    EXPECT_FALSE(chips->particleSystem->Owner()->ActiveSelf());
    chips->Animate(Origin(), 1000, 6500);
    EXPECT_TRUE(chips->IsAnimating());
    EXPECT_TRUE(chips->particleSystem->IsAlive()) << "switching the emitter on starts the burst";
    Seconds(0.05);
    EXPECT_EQ(Balance(), 1000);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(chips->_currencyContainer->Alpha(), 1);
    EXPECT_FLOAT_EQ(chips->_modal->Alpha(), 1);
    Seconds(5.1);
    EXPECT_LT(Balance(), 6500);
    Seconds(0.2);
    EXPECT_EQ(Balance(), 6500);
    // The moment of the last particle is not fixed, so this steps until the report comes, for 600
    // frames at most; a run that never ends fails the check below instead of hanging.
    for (int frame = 0; frame < 600 && completed == 0; ++frame)
        Step();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(chips->IsAnimating());
    EXPECT_EQ(chips->_currencyContainer->Alpha(), 0);
    EXPECT_TRUE(Console().ContainsText("OnLastParticleFinished"));
    // The warning of the time limit must be absent, as this run was ended by the emitter itself.
    EXPECT_FALSE(Console().ContainsText("never reported"));
}

TEST_F(FlyInTest, ASecondRunDuringOneIsRefusedAndTheNextAfterItFliesAgain)
{
    chips->Animate(Origin(), 0, 100);
    Seconds(1);
    chips->Animate(Origin(), 0, 9999);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Animating already in progress!!!"));
    Seconds(12);
    EXPECT_EQ(completed, 1);
    // The refused call changed neither target nor run: the balance stops at the first run's 100,
    // and only one completion is counted.
    EXPECT_EQ(Balance(), 100);
    chips->Animate(Origin(), 100, 200);
    EXPECT_TRUE(chips->particleSystem->IsAlive()) << "an emitter the last run left on bursts again";
    Seconds(12);
    EXPECT_EQ(completed, 2);
}

TEST_F(FlyInTest, WithoutTheBackdropItStaysHidden)
{
    auto* plain = Build([](GameObject* board) {
        auto* made = qb::WidgetKit::CurrencyFlyIn("Gems Fly-in", board, qb::CurrencyType::Gem);
        // Set inside the build, before the fly-in sees its first frame.
        made->isModalActive = false;
        return made;
    });
    plain->Animate(Origin(), 0, 10);
    Seconds(1);
    EXPECT_FALSE(plain->_modal->Owner()->ActiveSelf());
    EXPECT_EQ(plain->_modal->Alpha(), 0);
    EXPECT_FLOAT_EQ(plain->_currencyContainer->Alpha(), 1);
}

// Mend: a run whose emitter never reports is ended after the longest it could last.
struct UnheardCase {
    const char* name;
    void (*silence)(qb::FlyInAnimation&);
};

// Takes the whole fly-in set-up and runs it afresh for each way of silencing the emitter.
class UnheardFlyInTest : public FlyInTest, public testing::WithParamInterface<UnheardCase> {};

TEST_P(UnheardFlyInTest, EndsAfterItsLongestRunAndTakesTheNext)
{
    // Silenced twice on purpose. This first call changes the emitter before LongestRun is read, so
    // the limit fits the altered settings; the one after Animate covers what can only be done
    // during a run, and clears again any handler that starting the run had set.
    GetParam().silence(*chips);
    float longest = chips->LongestRun();
    chips->Animate(Origin(), 0, 50);
    GetParam().silence(*chips);
    // The run must last up to its limit and end soon after: still going 0.1 s before it, over by
    // 0.4 s after it.
    Seconds(longest - 0.1);
    EXPECT_TRUE(chips->IsAnimating());
    EXPECT_EQ(completed, 0);
    Seconds(0.5);
    EXPECT_FALSE(chips->IsAnimating());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(chips->_currencyContainer->Alpha(), 0);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Warning, "never reported its last icon"));
    // Matters for the case that switched the object off, whose run was ended while inactive; for
    // the others it is already on.
    chips->Owner()->SetActive(true);
    chips->Animate(Origin(), 50, 60);
    EXPECT_TRUE(chips->IsAnimating());
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Silences, UnheardFlyInTest,
    testing::Values(UnheardCase { "DisabledDuringTheRun", [](qb::FlyInAnimation& a) {
                        // The guard makes the first of the two calls do nothing; otherwise Animate
                        // would be called on an object already switched off.
                        if (a.IsAnimating()) a.Owner()->SetActive(false);
                    } },
        UnheardCase { "EmitterEmitsForever", [](qb::FlyInAnimation& a) { a.particleSystem->SetDuration(-1); } },
        UnheardCase { "EmitterEmitsNothing", [](qb::FlyInAnimation& a) {
            // With neither burst nor rate there is no particle to finish, and without the handler
            // no report can arrive even if the emitter ends by itself.
            a.particleSystem->SetBurst(0);
            a.particleSystem->SetRate(0);
            a.particleSystem->Finished = nullptr;
        } }),
    [](const testing::TestParamInfo<UnheardCase>& info) { return std::string(info.param.name); });

TEST_F(FlyInTest, TheExperienceFlyInKeepsItsLabelsLength)
{
    auto* xp = Build([](GameObject* board) { return qb::WidgetKit::XpFlyIn("XP Fly-in", board); });
    // Has its own counter, because the fixture's subscription listens only to the chips. The label
    // keeps 5 s where the currency one is given 5.5 s, and 12 s leaves room for the last particle.
    int done = 0;
    auto subscription = xp->OnAnimationComplete.Subscribe([&] { ++done; });
    EXPECT_FLOAT_EQ(xp->_text->_duration, 5);
    xp->Animate(Origin(), 10, 260);
    Seconds(12);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(xp->_text->_currentValue, 260);
}

}
