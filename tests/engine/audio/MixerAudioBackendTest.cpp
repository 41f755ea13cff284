/*
 * Plays synthesised clips through the real mixer backend on SDL's dummy driver, going from opening
 * and installing it to one-shots, a looping clip, a swap and a stop. It checks the source's
 * playing state and that no error was logged, not the sound itself.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/mixer/MixerAudioBackend.h"
#include "support/EngineFixture.h"

#include <cstdlib>

namespace {

// SDL's silent driver: the mixer runs, mixes and plays into nothing.
class MixerAudioBackendTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // This must be set before Open() is called, because SDL reads the variable when it picks
        // its audio driver. The last argument overwrites a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

TEST_F(MixerAudioBackendTest, PlaysOverlappingOneShotsAndSwapsAndStopsALoop)
{
    auto mixer = engine::MixerAudioBackend::Open();
    ASSERT_NE(mixer, nullptr);
    engine::Audio::Install(std::move(mixer));
    engine::AudioClips::Register(engine::ClipSynth(0.1f).Tone(0, 0.1f, 440, 440, 0.5f, 0.05f).Build("beep", "Sounds/beep"));
    engine::AudioClips::Register(engine::ClipSynth(0.2f).Noise(0, 0.2f, 0.5f, 0.05f, 0.5f).Build("hiss", "Sounds/hiss"));
    auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
    for (int i = 0; i < 40; ++i) // more than there are channels: the rest are dropped quietly
        source->PlayOneShot(*engine::AudioClips::Load("Sounds/beep"), 0.5f);
    source->SetLoop(true);
    source->SetClip(engine::AudioClips::Load("Sounds/hiss"));
    source->Play();
    // The clip is swapped while the loop is still playing, with no Stop() between, so this covers
    // the backend replacing a sound in use.
    source->SetClip(engine::AudioClips::Load("Sounds/beep"));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->SetVolume(0.25f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    Step(3);
    // The backend is removed before errors are counted, so anything logged while it is taken down
    // is counted too.
    engine::Audio::Install(nullptr);
    EXPECT_EQ(Console().Count(engine::LogLevel::Error), 0u);
}

}
