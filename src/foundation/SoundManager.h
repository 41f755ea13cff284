#pragma once

#include "engine/Event.h"
#include "engine/audio/AudioClip.h"
#include "foundation/SoundKey.h"
#include "foundation/StaticInstance.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace engine {
class AudioSource;
}

namespace qb {

// Short sound effects by key on an effects source, one repeating clip on a loop source,
// and the player's music and sound-effect switches, which follow the account's settings.
// A component of the persistent system objects; it never creates itself.
class SoundManager final : public PersistentSingleton<SoundManager> {
public:
    // Raised on every assignment, also when the value does not change.
    static inline engine::Event<> OnMusicEnabledUpdated;
    static inline engine::Event<> OnSoundFXEnabledUpdated;

    // Scene configuration: the clip of one key's slot, set before the component wakes.
    void SetClipSlot(SoundKey key, engine::AudioClipPtr clip);

    // Plays the key's clip once, one frame from now, when the application has focus and
    // effects are on at the moment of the call.
    void PlaySound(SoundKey key, float volume = 1);
    void PlaySound(engine::AudioClipPtr clip, float volume);
    // Puts the key's clip on the loop source and starts it when effects are on; the
    // volume argument leaves the loop source's own volume as it is.
    void PlayLoop(SoundKey key, float volume = 1);
    void StopLoop();

    bool IsMusicEnabled() const { return _isMusicEnabled; }
    void SetMusicEnabled(bool enabled);
    bool IsSoundFXEnabled() const { return _isSoundFXEnabled; }
    void SetSoundFXEnabled(bool enabled);
    bool HasFocus() const { return _hasFocus; }

    engine::AudioSource* EffectsSource() const { return _effects; }
    engine::AudioSource* LoopSource() const { return _loop; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override { _hasFocus = focused; }

private:
    struct PendingSound {
        engine::AudioClipPtr clip;
        float volume;
        int64_t requestedInFrame;
    };

    void BuildClipMap();
    void FollowSettings();

    std::array<engine::AudioClipPtr, SoundKeyCount> _slots;
    std::map<SoundKey, engine::AudioClipPtr> _clips;
    engine::AudioSource* _effects { nullptr };
    engine::AudioSource* _loop { nullptr };
    std::vector<PendingSound> _pending;
    engine::Subscription _settingsSubscription;
    bool _isMusicEnabled { true };
    bool _isSoundFXEnabled { true };
    bool _hasFocus { false };
};

}
