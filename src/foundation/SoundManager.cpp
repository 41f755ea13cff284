/*
 * Plays sound effects by key or by clip and follows the player's audio settings. Slots are filled
 * first, and BuildClipMap copies them into the map that playback searches. PlaySound only queues a
 * request, which Update plays on the effects source in a later frame, while loops start at once on
 * a source of their own. Settings changes arrive through a subscription held while the component
 * is enabled.
 */
#include "foundation/SoundManager.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/FramePacer.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "foundation/AccountSettings.h"

namespace qb {

std::string_view SoundKeyName(SoundKey key)
{
    // A negative value becomes a huge unsigned number, so the single comparison below rejects both
    // ends of the range.
    auto index = static_cast<size_t>(key);
    if (index < SoundKeyNames.size())
        return SoundKeyNames[index];
    // Static storage keeps the returned view valid after the call; the next unlisted key on the
    // same thread overwrites it.
    static thread_local std::string number;
    number = std::to_string(static_cast<int>(key));
    return number;
}

void SoundManager::SetClipSlot(SoundKey key, engine::AudioClipPtr clip)
{
    auto index = static_cast<size_t>(key);
    if (index < _slots.size())
        _slots[index] = std::move(clip);
}

void SoundManager::Awake()
{
    PersistentSingleton<SoundManager>::Awake();
    // A duplicate that is not the active instance stops here, without creating sources or a clip
    // map.
    if (Instance() != this)
        return;
    auto* effects = engine::GameObject::Create("SoundFX", Owner());
    _effects = effects->AddComponent<engine::AudioSource>();
    auto* loop = engine::GameObject::Create("SoundLoop", Owner());
    _loop = loop->AddComponent<engine::AudioSource>();
    _loop->SetLoop(true);
    BuildClipMap();
}

// The engine reports the focus the application starts with when its components start.
void SoundManager::Start() { _hasFocus = engine::Application::IsFocused(); }

void SoundManager::BuildClipMap()
{
    // Built aside and then moved in, so slots changed since the last build take effect together.
    std::map<SoundKey, engine::AudioClipPtr> clips;
    for (int value = 0; value < SoundKeyCount; ++value)
        clips[static_cast<SoundKey>(value)] = _slots[static_cast<size_t>(value)];
    _clips = std::move(clips);
}

void SoundManager::OnEnable()
{
    // The callback captures this, so OnDisable has to drop the subscription.
    _settingsSubscription = AccountSettingsSeam->OnSettingsUpdated([this] { FollowSettings(); });
}

void SoundManager::OnDisable() { _settingsSubscription.Reset(); }

void SoundManager::FollowSettings()
{
    auto switches = AccountSettingsSeam->Current();
    SetMusicEnabled(switches.music);
    SetSoundFXEnabled(switches.soundFX);
}

void SoundManager::SetMusicEnabled(bool enabled)
{
    // Set before the event so that listeners reading the switch see the new value; the event is
    // raised even when nothing changed.
    _isMusicEnabled = enabled;
    OnMusicEnabledUpdated.Raise();
}

void SoundManager::SetSoundFXEnabled(bool enabled)
{
    _isSoundFXEnabled = enabled;
    OnSoundFXEnabledUpdated.Raise();
}

void SoundManager::PlaySound(SoundKey key, float volume)
{
    // Tested before the lookup, so a muted or unfocused game logs no missing clips.
    if (!_hasFocus || !_isSoundFXEnabled)
        return;
    auto found = _clips.find(key);
    if (found == _clips.end() || !found->second) {
        engine::Debug::LogError("Error finding clip for soundKey " + std::string(SoundKeyName(key)));
        return;
    }
    PlaySound(found->second, volume);
}

void SoundManager::PlaySound(engine::AudioClipPtr clip, float volume)
{
    if (!_hasFocus || !_isSoundFXEnabled || !clip)
        return;
    _pending.push_back({ std::move(clip), volume, engine::Time::FrameCount() });
    engine::FramePacer::RequestFrame(); // an idle loop would otherwise play it late
}

// A sound asked for in one frame plays in the next frame's update; the switches are
// not read again.
void SoundManager::Update()
{
    auto frame = engine::Time::FrameCount();
    std::vector<PendingSound> due;
    std::erase_if(_pending, [&](PendingSound& sound) {
        // A sound requested in frame 10 stays queued while the count is 10 and becomes due at 11.
        if (sound.requestedInFrame >= frame)
            return false;
        due.push_back(std::move(sound));
        return true;
    });
    for (const auto& sound : due)
        _effects->PlayOneShot(*sound.clip, sound.volume);
}

void SoundManager::PlayLoop(SoundKey key, float /*volume*/)
{
    // Unlike PlaySound, this does not look at focus, and a missing clip is passed over without a
    // log entry.
    if (!_isSoundFXEnabled)
        return;
    auto found = _clips.find(key);
    if (found == _clips.end() || !found->second)
        return;
    _loop->SetClip(found->second);
    _loop->Play();
}

void SoundManager::StopLoop()
{
    // A failure to stop is logged and goes no further, so callers can continue.
    try {
        _loop->Stop();
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "SoundManager.StopLoop");
    }
}

}
