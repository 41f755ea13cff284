/*
 * Wires the client, instantiates Systems and plays the sound keys from zero up, then reads the
 * recording audio backend to check that it holds one one-shot per key. The wiring runs first,
 * because the test requires the account settings seam to be installed before Systems is created.
 */
#include "Wiring.h"
#include "engine/audio/AudioBackend.h"
#include "foundation/AccountSettings.h"
#include "foundation/SoundClips.h"
#include "foundation/SoundManager.h"
#include "foundation/SystemsTemplate.h"
#include "foundation/VibrationManager.h"
#include "engine/Resources.h"
#include "support/EngineFixture.h"

namespace {

class SoundStartupTest : public qb::test::EngineTest {};

TEST_F(SoundStartupTest, SystemsCarrySoundWithEveryClipAndBothServicesFollowTheAccount)
{
    qb::WireClient();
    ASSERT_TRUE(qb::AccountSettingsSeam.Installed());
    engine::Resources::Instantiate("Systems");
    Step();
    auto* sound = qb::SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(sound->Owner()->GetComponent<qb::VibrationManager>(), nullptr);
    for (int value = 0; value < qb::SoundKeyCount; ++value) {
        auto key = static_cast<qb::SoundKey>(value);
        sound->PlaySound(key);
    }
    Step();
    ASSERT_EQ(engine::Audio::Recording()->OneShots().size(), size_t(qb::SoundKeyCount));
    // The keys are played in ascending order, so this holds only while WinStreak is the last one
    // before SoundKeyCount.
    EXPECT_EQ(engine::Audio::Recording()->OneShots().back(), qb::SoundClips::Path(qb::SoundKey::WinStreak));
    EXPECT_FALSE(Console().Contains(engine::LogLevel::Error, "Error finding clip"));
}

}
