/*
 * Drives the sound and vibration managers with scripted account settings and recording back ends,
 * so the tests can read what would have been heard or felt. A one-shot is accepted or refused when
 * asked for and plays a frame later, while a loop starts at once on its own source. Settings reach
 * the managers through an update event, after which they ask for the current switches. SetUp
 * installs the settings before it creates the sound manager.
 */
#include "engine/Application.h"
#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "foundation/AccountSettings.h"
#include "foundation/SoundClips.h"
#include "foundation/SoundManager.h"
#include "foundation/VibrationManager.h"
#include "platform/Haptics.h"
#include "support/EngineFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::AudioPlay;
using qb::SoundKey;
using qb::SoundManager;

// Settings bits as the account keeps them: SoundFX 1, Music 4, Vibration 8.
class ScriptedSettings final : public qb::AccountSettings {
public:
    static inline int bits { 63 };
    static inline engine::Event<> updated;

    Switches Current() const override { return { (bits & 1) != 0, (bits & 4) != 0, (bits & 8) != 0 }; }
    engine::Subscription OnSettingsUpdated(std::function<void()> listener) override { return updated.Subscribe(std::move(listener)); }

    static void Assign(int value)
    {
        // The bits change before the event is raised, because listeners call Current() from inside
        // it and would otherwise see the old switches.
        bits = value;
        updated.Raise();
    }
};

class SoundManagerTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ScriptedSettings::bits = 63;
        // The event outlives each fixture, so listeners left by an earlier test are dropped here.
        ScriptedSettings::updated.Clear();
        // Settings and haptics go in before any manager is created. The last test shows that a
        // manager created without settings reports an error straight away.
        qb::AccountSettingsSeam.Install(std::make_shared<ScriptedSettings>());
        haptics = std::make_shared<platform::LocalHaptics>();
        platform::Haptics::Install(haptics);
        qb::SoundClips::RegisterAll();
        engine::BuildScope scope;
        auto* systems = engine::GameObject::Create("Systems");
        sound = systems->AddComponent<SoundManager>();
        // Gives each slot its clip; a manager without this step has empty slots, as the bare one
        // in a later test does.
        qb::SoundClips::FillSlots(*sound);
    }

    void TearDown() override
    {
        // The installed haptics live outside the fixture, so they are removed to keep this log out
        // of later tests.
        platform::Haptics::Install(nullptr);
        EngineTest::TearDown();
    }

    const engine::RecordingAudioBackend& Record() const { return *engine::Audio::Recording(); }
    std::vector<std::string> OneShots() const { return Record().OneShots(); }
    static std::string Path(SoundKey key) { return qb::SoundClips::Path(key); }

    SoundManager* sound { nullptr };
    std::shared_ptr<platform::LocalHaptics> haptics;
};

TEST_F(SoundManagerTest, EveryKeyHasAnAudibleSynthesisedClip)
{
    // Relies on the keys being numbered from 0 without gaps up to SoundKeyCount.
    for (int value = 0; value < qb::SoundKeyCount; ++value) {
        auto clip = engine::AudioClips::Load(Path(static_cast<SoundKey>(value)));
        ASSERT_NE(clip, nullptr) << value;
        float peak = 0;
        // Takes the largest absolute sample, so negative swings count as well. Above 0.5 the clip
        // is clearly audible, and up to 1.0 it stays within full scale.
        for (float sample : clip->samples)
            peak = std::max(peak, std::abs(sample));
        EXPECT_GT(clip->Length(), 0.02f) << clip->name;
        EXPECT_GT(peak, 0.5f) << clip->name;
        EXPECT_LE(peak, 1.0f) << clip->name;
    }
    EXPECT_EQ(qb::SoundKeyName(SoundKey::WinStreak), "WinStreak");
}

TEST_F(SoundManagerTest, TwoSoundsOfOneFramePlayOverlappingOnTheEffectsSourceOneFrameLater)
{
    Step();
    sound->PlaySound(SoundKey::CardDraw);
    sound->PlaySound(SoundKey::CardPlace, 0.5f);
    // The frame of the request is kept, since both sounds are expected exactly one frame later.
    int64_t asked = engine::Time::FrameCount();
    EXPECT_TRUE(OneShots().empty());
    Step();
    ASSERT_THAT(OneShots(), testing::ElementsAre(Path(SoundKey::CardDraw), Path(SoundKey::CardPlace)));
    for (const auto& play : Record().Plays()) {
        EXPECT_EQ(play.frame, asked + 1);
        EXPECT_EQ(play.source, "SoundFX");
    }
    EXPECT_FLOAT_EQ(Record().Plays()[1].volume, 0.5f);
    // Further frames must not play the queued sounds again.
    Step(3);
    EXPECT_EQ(OneShots().size(), 2u);
}

// Settings are bit sums: 62 is 63 without effects (1), and 59 is 63 without music (4).
struct GateCase {
    const char* name;
    bool focused;
    int settings;
    bool oneShotPlays;
    bool loopStarts;
};

class SoundGateTest : public SoundManagerTest, public testing::WithParamInterface<GateCase> {};

TEST_P(SoundGateTest, OneShotsNeedFocusAndEffectsLoopsOnlyEffects)
{
    const auto& gate = GetParam();
    Step();
    ScriptedSettings::Assign(gate.settings);
    engine::Application::SetFocus(gate.focused);
    Console().Clear();
    sound->PlaySound(SoundKey::Click);
    sound->PlayLoop(SoundKey::Clock2Seconds);
    // A one-shot needs one frame to come out, so two frames are enough to tell a refused sound
    // from a late one.
    Step(2);
    EXPECT_EQ(!OneShots().empty(), gate.oneShotPlays);
    // A loop needs the effects switch but not focus, which is why NoFocus expects a loop and no
    // one-shot.
    EXPECT_EQ(Record().LoopingOn("SoundLoop") == Path(SoundKey::Clock2Seconds), gate.loopStarts);
    // A sound refused by focus or settings is normal and must leave no log entry.
    EXPECT_TRUE(Console().Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(FocusAndSettings, SoundGateTest,
    testing::Values(GateCase { "AllOn", true, 63, true, true }, GateCase { "EffectsOff", true, 62, false, false },
        GateCase { "NoFocus", false, 63, false, true }, GateCase { "MusicOffOnly", true, 59, true, true },
        GateCase { "NothingOn", false, 0, false, false }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, ASoundAskedForJustBeforeFocusIsLostStillPlays)
{
    Step();
    sound->PlaySound(SoundKey::Pop);
    // Focus is checked when the sound is requested, not when it plays, so the queued Pop still
    // comes out in the next frame.
    engine::Application::SetFocus(false);
    Step();
    EXPECT_THAT(OneShots(), testing::ElementsAre(Path(SoundKey::Pop)));
    EXPECT_FALSE(sound->HasFocus());
}

TEST_F(SoundManagerTest, TheLoopIsSwappedAndStoppedAndOutlivesFocusAndEffectsOff)
{
    Step();
    sound->PlayLoop(SoundKey::Clock2Seconds);
    EXPECT_EQ(Record().LoopingOn("SoundLoop"), Path(SoundKey::Clock2Seconds));
    // A second loop replaces the first on the same source, with no StopLoop between them.
    sound->PlayLoop(SoundKey::Typing);
    EXPECT_EQ(Record().LoopingOn("SoundLoop"), Path(SoundKey::Typing));
    EXPECT_TRUE(sound->LoopSource()->IsPlaying());

    engine::Application::SetFocus(false);
    // The switches guard the start of a loop. One already running carries on without focus and
    // with all settings off, until StopLoop ends it here.
    ScriptedSettings::Assign(0);
    Step(5);
    EXPECT_EQ(Record().LoopingOn("SoundLoop"), Path(SoundKey::Typing));

    sound->StopLoop();
    EXPECT_EQ(Record().LoopingOn("SoundLoop"), "");
    EXPECT_FALSE(sound->LoopSource()->IsPlaying());
    EXPECT_EQ(Record().Plays().back().kind, AudioPlay::Kind::LoopStop);
}

TEST_F(SoundManagerTest, AnEmptySlotIsAnErrorForASoundAndSilentForALoop)
{
    auto* bare = engine::GameObject::Create("Bare Systems");
    // The manager from SetUp is destroyed and a frame passes before the new one is added, so that
    // Instance() resolves to the bare manager.
    engine::Destroy(sound->Owner());
    Step();
    auto* empty = bare->AddComponent<SoundManager>();
    Step();
    ASSERT_EQ(SoundManager::Instance(), empty);
    Console().Clear();
    empty->PlaySound(SoundKey::Click);
    empty->PlayLoop(SoundKey::Clock2Seconds);
    Step(2);
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Error finding clip for soundKey Click"));
    // One entry for two requests: the one-shot reports its missing clip, and the loop fails
    // without a word.
    EXPECT_EQ(Console().Entries().size(), 1u);
    EXPECT_TRUE(Record().Plays().empty());
}

TEST_F(SoundManagerTest, SettingsBitsDriveMusicEffectsAndVibration)
{
    struct Change {
        int settings;
        bool music, effects, vibration;
    };
    // The vibration manager has to exist before the first Assign, or it would miss the update.
    auto* vibration = qb::VibrationManager::Instance();
    Step();
    std::vector<std::string> events;
    auto music = SoundManager::OnMusicEnabledUpdated.Subscribe([&] { events.push_back("music"); });
    auto effects = SoundManager::OnSoundFXEnabledUpdated.Subscribe([&] { events.push_back("effects"); });
    // 55 is 63 without vibration (8), so music and effects stay as they were. 5 is effects plus
    // music, and 8 is vibration alone.
    for (auto change : { Change { 63, true, true, true }, Change { 55, true, true, false }, Change { 0, false, false, false },
             Change { 5, true, true, false }, Change { 8, false, false, true } }) {
        events.clear();
        ScriptedSettings::Assign(change.settings);
        EXPECT_EQ(sound->IsMusicEnabled(), change.music) << change.settings;
        EXPECT_EQ(sound->IsSoundFXEnabled(), change.effects) << change.settings;
        EXPECT_EQ(vibration->IsVibrationsEnabled(), change.vibration) << change.settings;
        // Each update raises both events, music first, even when neither value changed, as from 63
        // to 55.
        EXPECT_THAT(events, testing::ElementsAre("music", "effects")) << change.settings;
    }
    events.clear();
    // Setting the value it already has still raises the music event, and leaves the effects event
    // alone.
    sound->SetMusicEnabled(sound->IsMusicEnabled());
    EXPECT_THAT(events, testing::ElementsAre("music"));
}

TEST_F(SoundManagerTest, VibrationPlaysItsPresetsOnlyWhileEnabled)
{
    auto* vibration = qb::VibrationManager::Instance();
    Step();
    // The stored bits are 63, with vibration on, yet the manager reads as off until the first
    // update is raised.
    EXPECT_FALSE(vibration->IsVibrationsEnabled());
    vibration->Rigid();
    EXPECT_TRUE(haptics->Log().empty());
    ScriptedSettings::Assign(8);
    // The call made while disabled was dropped, not kept for later, so the list below holds a
    // single RigidImpact.
    vibration->Rigid();
    vibration->Warning();
    vibration->Success();
    vibration->LightImpact();
    using platform::HapticPreset;
    EXPECT_THAT(haptics->Presets(),
        testing::ElementsAre(HapticPreset::RigidImpact, HapticPreset::Warning, HapticPreset::Success, HapticPreset::LightImpact));
    vibration->SetVibrationsEnabled(false);
    vibration->Success();
    // Still the four earlier entries: the direct setter blocks new presets just as the settings
    // do.
    EXPECT_EQ(haptics->Log().size(), 4u);
}

TEST_F(SoundManagerTest, WithoutTheAccountsAnswerTheServicesSayTheyFollowNothing)
{
    qb::AccountSettingsSeam.Install(nullptr);
    Console().Clear();
    // The error appears as soon as the component is added, without a frame step.
    engine::GameObject::Create("Other")->AddComponent<qb::VibrationManager>();
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "AccountSettings"));
}

}
