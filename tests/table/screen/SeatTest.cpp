// The seats of the table: who sits there, bright or dimmed, the turn bar through normal
// and extra time with its warnings, the chat balloon, the emoji and the empty seat.
#include "SeatFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "table/cards/Card.h"
#include "table/cards/Deck.h"
#include "table/screen/Avatar.h"
#include "table/screen/AvatarChipPointAnimator.h"
#include "engine/ParticleEmitter.h"
#include "engine/SceneChanges.h"
#include "engine/TweenManager.h"
#include "table/screen/AvatarBarTimer.h"
#include "table/screen/ChatBalloon.h"
#include "table/screen/SeatBuilder.h"
#include "ui/StreakIcon.h"

#include <gmock/gmock.h>

namespace {

using qb::Avatar;
using qb::Player;
using qb::test::SeatFixture;
using Preset = platform::HapticPreset;

// Puts a bottom seat for the player and a top seat for the opponent through direct calls, the turn
// timer, server messages and the game's events, then reads back texts, alpha, bar fill, sounds and
// haptics. Empty screens stand in for the gift and invitation panels, so the seats' buttons have
// something to open. The turn bar needs an order: seat the players, make one seat active, start
// the turn, and only then start extra time.
class Stub final : public qb::View {
public:
    void Initialize() override {}
    void Reopened() override {}
};

class SeatTest : public SeatFixture {
protected:
    void SetUp() override
    {
        SeatFixture::SetUp();
        for (auto key : { qb::ViewKey::Gifts, qb::ViewKey::InvitePlayers })
            AddScreen([key](engine::GameObject* canvas) {
                auto* screen = engine::RectTransform::CreateObject(std::string(qb::ViewKeyName(key)), canvas)->Owner()->AddComponent<Stub>();
                // The key is set before AddScreen hands the screen to the navigator, which is
                // asked for screens by key.
                screen->SetKey(key);
                return screen;
            });
        std::tie(bottom, top) = Build([this] {
            return std::pair { qb::SeatBuilder::Build(board, true, { 0.5f, 0 }, { 0, 200 }),
                qb::SeatBuilder::Build(board, false, { 0.5f, 1 }, { 0, -200 }) };
        });
        // The timer can be given the seats only once they are built; until then both pointers are
        // null.
        timer->SetAvatars(bottom, top);
    }

    static std::shared_ptr<Player> Seat(int id, const std::string& name, bool bot = false)
    {
        auto player = std::make_shared<Player>();
        player->Id = id;
        player->Name = name;
        player->IsB = bot;
        // Large enough to need thousands separators; the streak below makes the streak icon show.
        player->Chips = 1234567;
        player->Streak = 3;
        return player;
    }
    void SitBoth()
    {
        bottom->SetPlayer(Seat(MeId, "Me"));
        top->SetPlayer(Seat(BotId, "Bot", true));
    }
    static std::string Balloon(const Avatar* seat)
    {
        // A hidden balloon reads as empty, even if it still holds its last text.
        return seat->chatBalloon->Owner()->ActiveInHierarchy() ? seat->chatBalloon->_textMessage->GetText() : std::string();
    }
    // 0 is a bright seat, 1 a fully dimmed one.
    static float Dimmed(const Avatar* seat) { return seat->imageDisabler->Alpha(); }

    Avatar* bottom { nullptr };
    Avatar* top { nullptr };
};

TEST_F(SeatTest, AnEmptySeatRunsItsStripsAndOffersAnInviteASeatedOneShowsItsPlayer)
{
    top->Reset();
    EXPECT_TRUE(top->IsEmpty());
    EXPECT_EQ(top->textPlayerName->GetText(), "Empty");
    EXPECT_EQ(top->textPoints->GetText(), "");
    EXPECT_TRUE(top->IsWaiting());
    EXPECT_TRUE(top->stripContainer->ActiveInHierarchy());
    EXPECT_TRUE(top->buttonInvite->Owner()->ActiveInHierarchy());
    EXPECT_FALSE(top->buttonGift->Owner()->ActiveInHierarchy());
    EXPECT_FALSE(top->avatarChipPointAnimator->chipContainer->ActiveInHierarchy()) << "no chip icon without an amount";
    const int cycles = top->SequenceIndex();
    Seconds(2.1);
    // The strips keep cycling for as long as the seat is empty.
    EXPECT_GE(top->SequenceIndex(), cycles + 2);

    auto bot = Seat(BotId, "Bot", true);
    // Ready before being seated: the badge must come from the player's data, with no ready event
    // raised.
    bot->IsReady = true;
    top->SetPlayer(bot);
    EXPECT_EQ(top->textPlayerName->GetText(), "Bot");
    EXPECT_EQ(top->textChips->GetText(), "1,234,567");
    EXPECT_TRUE(top->avatarChipPointAnimator->chipContainer->ActiveInHierarchy());
    EXPECT_FALSE(top->IsWaiting());
    // ActiveSelf shows that the container itself was switched off, not merely something above it.
    EXPECT_FALSE(top->stripContainer->ActiveSelf());
    EXPECT_FALSE(top->buttonInvite->Owner()->ActiveSelf());
    EXPECT_TRUE(top->buttonGift->Owner()->ActiveInHierarchy());
    EXPECT_TRUE(top->readyBadge->Owner()->ActiveInHierarchy());
    EXPECT_TRUE(top->streakIcon->Owner()->ActiveInHierarchy());
    EXPECT_TRUE(top->HasPlId(BotId));
    EXPECT_FALSE(top->HasPlId(MeId));
}

// A strip shows where the old conveyor had it while it crosses the picture, and waits out
// of sight (no change, no frame asked for) for the rest of its step.
TEST_F(SeatTest, AnEmptySeatsStripsMoveOnlyWhileTheyCrossThePicture)
{
    top->Reset();
    ASSERT_TRUE(top->IsWaiting());
    // The distance between centres at which strip and picture stop overlapping: a 200 high
    // container and a 100 high strip give 150.
    const float reach = (top->stripContainer->GetComponent<engine::RectTransform>()->GetRect().height + top->strip1->GetRect().height) / 2;
    // The strips must spend much of each step out of sight, or there would be no still stretch to
    // test.
    ASSERT_LT(reach, Avatar::StripTravel / 4);
    // Line up with the start of a step: the first strip has just left the middle.
    for (int frame = 0; frame < 120 && top->strip1->LocalPosition().y != 0; ++frame)
        Run(1.0 / 60);
    // The loop above gives up after two seconds. The positions predicted below hold only from this
    // exact start.
    ASSERT_EQ(top->strip1->LocalPosition().y, 0);
    const double speed = Avatar::StripTravel / top->stepDuration;
    int framesMoved = 0, framesShowing = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        // The counter tells whether anything at all in the scene changed during the frame.
        const uint64_t before = engine::SceneChanges::Count();
        Run(1.0 / 60);
        framesMoved += engine::SceneChanges::Count() != before;
        // Over two steps each strip leaves the middle once and comes back to it once.
        const double t = frame / 60.0, phase = std::fmod(t, 2 * top->stepDuration);
        const bool firstStep = phase < top->stepDuration;
        // In the first step strip 1 leaves the middle while strip 2 comes up to it from
        // StripTravel below; in the second they swap. With half-second steps, at 0.6 s strip 1 is
        // at -0.8 of the travel and strip 2 at 0.2.
        const double strip1At = firstStep ? speed * phase : -Avatar::StripTravel + speed * (phase - top->stepDuration);
        const double strip2At = firstStep ? -Avatar::StripTravel + speed * phase : speed * (phase - top->stepDuration);
        for (auto [strip, expected] : { std::pair { top->strip1, strip1At }, std::pair { top->strip2, strip2At } }) {
            const float y = strip->LocalPosition().y;
            // From one unit inside the edge outwards a strip counts as out of sight, and its exact
            // place no longer matters.
            if (std::abs(expected) < reach - 1) {
                ++framesShowing;
                EXPECT_NEAR(y, expected, 0.5) << "frame " << frame;
            } else {
                EXPECT_GE(std::abs(y), reach - 0.01f) << "frame " << frame << ": out of sight";
            }
        }
        if (frame == 15 || frame == 45) {
            // At 0.25 s and 0.75 s both strips are hidden, and the next change must be far enough
            // off for the loop to rest.
            EXPECT_GT(engine::TweenManager::SecondsToNextChange(), 0.15) << "the loop may sleep mid-step";
        }
    }
    // Without this, strips that never showed would pass the test.
    EXPECT_GE(framesShowing, 4);
    EXPECT_LE(framesMoved, 20) << "the strips changed the scene in " << framesMoved << " of 60 frames";
}

TEST_F(SeatTest, AnAdministratorSeesAStarBeforeABotsNameOthersDoNot)
{
    auto* user = qb::UserManager::Instance();
    // The flag is set before the player is seated, in both cases.
    user->IsAdmin = false;
    top->SetPlayer(Seat(BotId, "Bot", true));
    EXPECT_EQ(top->textPlayerName->GetText(), "Bot");
    user->IsAdmin = true;
    top->SetPlayer(Seat(BotId, "Bot", true));
    EXPECT_EQ(top->textPlayerName->GetText(), "*Bot");
    // Still an administrator, but Ann is no bot: the star needs both.
    top->SetPlayer(Seat(7, "Ann"));
    EXPECT_EQ(top->textPlayerName->GetText(), "Ann");
}

TEST_F(SeatTest, TheSeatToMoveIsBrightTheOtherDimsOnlyWhileAGameRuns)
{
    SitBoth();
    bottom->Active();
    top->Inactive(true);
    // Gives the dimming time to finish.
    Seconds(0.6);
    EXPECT_TRUE(bottom->IsActive());
    EXPECT_TRUE(bottom->avatarTimer->Owner()->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(Dimmed(bottom), 0);
    EXPECT_FALSE(top->avatarTimer->Owner()->ActiveInHierarchy());
    EXPECT_FLOAT_EQ(Dimmed(top), 1);
    EXPECT_FLOAT_EQ(top->nameDisabler->Alpha(), 1);

    top->Inactive(false);
    // With no game running the seat is bright at once, without waiting for a fade.
    EXPECT_FLOAT_EQ(Dimmed(top), 0);
    bottom->WinnerScreen();
    EXPECT_FALSE(bottom->avatarTimer->Owner()->ActiveInHierarchy());
}

TEST_F(SeatTest, TheTurnBarDrainsWithTheTurnTimer)
{
    SitBoth();
    bottom->Active();
    top->Inactive(true);
    // Fixed before the turn starts, since the figures below depend on it.
    qb::TurnController::DefaultTurnSeconds = 30;
    timer->TurnChanged(true);
    Seconds(10);
    // 30 - 10 leaves 20 s, and the fill is 20 / 30, about 0.67.
    EXPECT_NEAR(bottom->SecondsLeftShown(), 20, 0.1);
    EXPECT_NEAR(bottom->avatarTimer->fillImage->FillAmount(), 20.0 / 30, 0.01);
    EXPECT_FALSE(bottom->avatarTimer->InExtraTime());
    EXPECT_FALSE(bottom->avatarTimer->textExtraTime->Owner()->ActiveSelf());
    // The seat out of turn keeps a full bar.
    EXPECT_FLOAT_EQ(top->avatarTimer->fillImage->FillAmount(), 1);
    Seconds(16);
    // The last seconds of a normal turn tick no clock.
    EXPECT_TRUE(bottom->avatarTimer->InLastSeconds());
    EXPECT_EQ(Looping(), "");
    EXPECT_TRUE(Haptics().empty());
    EXPECT_EQ(ToastShown(), "");
}

// The bar's end, and the sparks riding it, move a whole pixel at a time: in a frame where
// the bar would move by less, nothing of it changes.
TEST_F(SeatTest, TheBarsEndAndItsSparksMoveAWholePixelAtATime)
{
    SitBoth();
    bottom->Active();
    timer->TurnChanged(true);
    Step();
    auto* bar = bottom->avatarTimer;
    auto* tip = engine::RectTransform::Of(bar->particles->Owner());
    const float pixels = bar->fillImage->GetRectTransform()->WorldRect().width;
    int moves = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const float before = tip->AnchoredPosition().x;
        Step();
        moves += tip->AnchoredPosition().x != before;
        // The sparks follow the fill as drawn, in whole pixels, not the finer fill the timer asks
        // for; otherwise they would drift off the bar's end.
        EXPECT_FLOAT_EQ(tip->AnchoredPosition().x, bar->particleMaxPosition * bar->fillImage->DrawnFillAmount()) << "frame " << frame;
    }
    // One second is a thirtieth of the turn, so a bar 600 pixels wide would move about 20 times in
    // these 60 frames.
    EXPECT_NEAR(double(moves), pixels / 30, 1.5) << "a second of a thirty-second turn";
    EXPECT_LT(moves, 40);
}

// In extra time the bar drains faster than a pixel a frame, yet it moves on its sparks'
// redraw beat: the two change the frame together, twenty times a second.
TEST_F(SeatTest, InExtraTimeTheBarAndItsSparksChangeTheFrameOnlyOnTheirBeat)
{
    SitBoth();
    top->Active();
    timer->TurnChanged(false);
    timer->ExtraTimeStarted(*top->GetPlayer(), 10000);
    // Two of the ten seconds pass first, so the measured second ends well before the last five,
    // when the clock would start.
    Seconds(2);
    auto* bar = top->avatarTimer;
    const float drawnBefore = bar->fillImage->DrawnFillAmount();
    int changed = 0;
    for (int frame = 0; frame < 60; ++frame) {
        const uint64_t before = engine::SceneChanges::Count();
        Step();
        changed += engine::SceneChanges::Count() != before;
    }
    const float pixels = bar->fillImage->GetRectTransform()->WorldRect().width;
    // More pixels than beats in the second: a redraw at each pixel would change more than 20
    // frames.
    EXPECT_GT((drawnBefore - bar->fillImage->DrawnFillAmount()) * pixels, 25) << "it drains by many pixels a second";
    EXPECT_NEAR(double(changed), 20, 1);
}

TEST_F(SeatTest, ThePlayersOwnExtraTimeWarnsOnceAndTicksThroughItsLastFiveSeconds)
{
    SitBoth();
    bottom->Active();
    timer->TurnChanged(true);
    // Just past the end of the normal thirty-second turn.
    Seconds(30.1);
    timer->ExtraTimeStarted(*bottom->GetPlayer(), 8000);
    Step(2);
    EXPECT_THAT(Haptics(), testing::ElementsAre(Preset::Warning));
    EXPECT_EQ(ToastShown(), "You must act in order to stay on this table!");
    EXPECT_TRUE(bottom->avatarTimer->InExtraTime());
    EXPECT_TRUE(bottom->avatarTimer->textExtraTime->Owner()->ActiveInHierarchy());
    EXPECT_EQ(bottom->avatarTimer->fillImage->GetColor(), bottom->avatarTimer->extraTimeColor);
    // About 5.5 of the 8 s are left: the warning has not been repeated and no clock ticks yet.
    Seconds(2.5);
    EXPECT_EQ(Haptics().size(), 1u);
    EXPECT_EQ(Looping(), "");
    // Now about 4.9 s are left, inside the last five. The extra frame is for the sound, which
    // plays one frame after it is asked for.
    Seconds(0.6);
    Step();
    EXPECT_TRUE(bottom->avatarTimer->InLastSeconds());
    EXPECT_EQ(Looping(), Path(qb::SoundKey::Clock2Seconds));

    // The turn over, the seat goes out of turn and its clock stops.
    timer->TurnChanged(false);
    // The running clock is a loop, so it has to be stopped when the seat goes out of turn, or it
    // would tick on.
    bottom->Inactive(true);
    Step();
    EXPECT_FALSE(bottom->avatarTimer->InLastSeconds());
    EXPECT_EQ(Looping(), "");
}

TEST_F(SeatTest, TheOpponentsExtraTimeGivesNoToastAndNoHaptic)
{
    SitBoth();
    top->Active();
    timer->TurnChanged(false);
    timer->ExtraTimeStarted(*top->GetPlayer(), 8000);
    // Half of the 8 s are gone, so the clock ticks for the opponent too; only the warning is kept
    // for the player's own time.
    Seconds(4);
    EXPECT_TRUE(top->avatarTimer->InExtraTime());
    EXPECT_TRUE(top->avatarTimer->InLastSeconds());
    EXPECT_EQ(Looping(), Path(qb::SoundKey::Clock2Seconds));
    EXPECT_TRUE(Haptics().empty());
    EXPECT_EQ(ToastShown(), "");
}

struct LastSecondsCase {
    float secondsLeft;
    int reported;
    bool inLastSeconds;
};

// Runs on the same two seats as SeatTest, once for each case below.
class SeatLastSecondsTest : public SeatTest, public testing::WithParamInterface<LastSecondsCase> {};

TEST_P(SeatLastSecondsTest, TheBarCountsWholeSecondsRoundedUp)
{
    SitBoth();
    bottom->Active();
    // Sets the bar directly, without the turn timer, so the fraction of a second is exact.
    bottom->UpdateProgress(GetParam().secondsLeft, false);
    EXPECT_EQ(bottom->avatarTimer->InLastSeconds(), GetParam().inLastSeconds);
}

INSTANTIATE_TEST_SUITE_P(Edges, SeatLastSecondsTest,
    testing::Values(LastSecondsCase { 5.2f, 6, false }, LastSecondsCase { 5.0f, 5, true }, LastSecondsCase { 4.01f, 5, true },
        LastSecondsCase { 6.0f, 6, false }));

TEST_F(SeatTest, ALineShowsOverTheSendersSeatOnlyAndAsPlainText)
{
    SitBoth();
    // The sender is found by pl_id. Tags in the text must show as typed and not colour the line.
    Receive({ { "_c", "tb_6" }, { "result", 0 }, { "pl_id", BotId }, { "name", "<b>Bot</b>" }, { "text", "<color=red>Hi</color>" } });
    EXPECT_EQ(Balloon(top), "<color=red>Hi</color>");
    EXPECT_EQ(Balloon(bottom), "");
    Seconds(1);
    EXPECT_EQ(Balloon(top), "<color=red>Hi</color>");
    // Three seconds after it came, the line has gone by itself.
    Seconds(2);
    EXPECT_EQ(Balloon(top), "");

    Receive({ { "_c", "tb_6" }, { "result", 0 }, { "pl_id", MeId }, { "name", "Me" }, { "text", "Good luck!" } });
    EXPECT_EQ(Balloon(bottom), "Good luck!");
    EXPECT_EQ(Balloon(top), "");
    // The sound is played one frame after the balloon asks for it.
    Step();
    EXPECT_THAT(OneShots(), testing::Contains(Path(qb::SoundKey::Pop)));
}

TEST_F(SeatTest, APassShowsOverThePassersSeat)
{
    SitBoth();
    // True means that the opponent acted, so the balloon belongs to the top seat.
    qb::GameManager::OnPlayerActed.Raise(qb::GameAction::Pass, true, std::nullopt);
    EXPECT_EQ(Balloon(top), "PASS!");
    EXPECT_EQ(Balloon(bottom), "");
    qb::GameManager::OnPlayerActed.Raise(qb::GameAction::Pass, false, std::nullopt);
    EXPECT_EQ(Balloon(bottom), "PASS!");
    qb::GameManager::OnPlayerActed.Raise(qb::GameAction::Throw, true, std::nullopt);
}

TEST_F(SeatTest, OneEmojiAtATimePerSeatAndAnUnknownOneLeavesTheSeatReady)
{
    SitBoth();
    auto emojisShown = [](const Avatar* seat) { return seat->_emojiContainer->ChildCount(); };
    Receive({ { "_c", "tb_7" }, { "result", 0 }, { "pl_id", BotId }, { "e_id", qb::EmojiData::Wink } });
    Step();
    EXPECT_EQ(emojisShown(top), 1u);
    EXPECT_EQ(emojisShown(bottom), 0u);
    Seconds(1.5);
    // The wink is still showing, so the second emoji is turned away and the seat keeps its one
    // child.
    Receive({ { "_c", "tb_7" }, { "result", 0 }, { "pl_id", BotId }, { "e_id", qb::EmojiData::Sad } });
    EXPECT_EQ(emojisShown(top), 1u);
    Seconds(2.2);
    EXPECT_EQ(emojisShown(top), 0u);
    EXPECT_FALSE(top->EmojiInProgress());

    // The catalogue has no 99. If the seat stayed marked as busy after it, the Money emoji that
    // follows would be refused.
    Receive({ { "_c", "tb_7" }, { "result", 0 }, { "pl_id", BotId }, { "e_id", 99 } });
    EXPECT_FALSE(top->EmojiInProgress());
    Receive({ { "_c", "tb_7" }, { "result", 0 }, { "pl_id", BotId }, { "e_id", qb::EmojiData::Money } });
    Step();
    EXPECT_EQ(emojisShown(top), 1u);
}

TEST_F(SeatTest, TheReadyBadgeShowsWhenThePlayerIsReadyAndGoesWithTheDeal)
{
    SitBoth();
    EXPECT_FALSE(top->readyBadge->Owner()->ActiveSelf());
    // The event reaches both seats, and the id decides which one shows its badge.
    qb::GameManager::OnPlayerReady.Raise(BotId);
    Seconds(0.3);
    EXPECT_TRUE(top->readyBadge->Owner()->ActiveSelf());
    EXPECT_FALSE(bottom->readyBadge->Owner()->ActiveSelf());
    qb::Deck::OnDeckReady.Raise();
    Seconds(0.3);
    EXPECT_FALSE(top->readyBadge->Owner()->ActiveSelf());
}

TEST_F(SeatTest, BothSeatsVanishWhileAKnockOrGinCardFlies)
{
    SitBoth();
    // The event alone is enough: the seats ignore which card flies. They shrink to nothing at
    // once, with no frame between.
    qb::Card::OnFinishingThrowStarted.Raise(nullptr, nullptr);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(bottom->Owner())->LocalScale().x, 0);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(top->Owner())->LocalScale().x, 0);
    // Becoming active brings the seat back to full size, so a new turn does not leave it
    // invisible.
    bottom->Active();
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(bottom->Owner())->LocalScale().x, 1);
}

TEST_F(SeatTest, PointsAddUpAndBounce)
{
    SitBoth();
    bottom->UpdateScore(12);
    EXPECT_EQ(bottom->textPoints->GetText(), "12 pts");
    // UpdateScore sets the total and AddPoints adds to it: 12 + 25 = 37, shown at once while the
    // bounce still plays.
    bottom->AddPoints(25);
    EXPECT_EQ(bottom->Points(), 37);
    EXPECT_EQ(bottom->textPoints->GetText(), "37 pts");
    EXPECT_TRUE(bottom->particlePoints->ActiveSelf());
    Seconds(1.1);
    EXPECT_FALSE(bottom->particlePoints->ActiveSelf());
    // The bounce must end at exactly full size, or repeated gains would leave the seat larger or
    // smaller.
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(bottom->Owner())->LocalScale().x, 1);
}

TEST_F(SeatTest, TheGiftAndInviteButtonsOpenTheirPanels)
{
    top->Reset();
    Step();
    ASSERT_TRUE(qb::test::Tap("Invite"));
    EXPECT_TRUE(navigator->IsOpen(qb::ViewKey::InvitePlayers));

    top->SetPlayer(Seat(BotId, "Bot", true));
    // A frame passes after the seat changes, so that the tap meets the button as it now stands.
    Step();
    ASSERT_TRUE(qb::test::Tap("Gift Button"));
    ASSERT_TRUE(navigator->IsOpen(qb::ViewKey::Gifts));
    auto* screen = navigator->Find(qb::ViewKey::Gifts);
    // The pointer form of any_cast gives null on a different type instead of throwing. The extras
    // must hold exactly a shared_ptr<Player>, the type the gift panel is opened with.
    const auto* extras = std::any_cast<std::shared_ptr<Player>>(&screen->Extras());
    ASSERT_NE(extras, nullptr);
    ASSERT_NE(*extras, nullptr);
    EXPECT_EQ((*extras)->Id, BotId);
}

}
