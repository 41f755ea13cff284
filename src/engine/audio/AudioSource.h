#pragma once

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

#include <cstdint>

namespace engine {

// Plays clips through the installed audio back-end. One-shots overlap each other and
// the source's own clip; the source's clip plays once or, with Loop set, until Stop.
// Disabling or destroying the source stops its clip; one-shots already started play on.
class AudioSource final : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    const AudioClipPtr& Clip() const { return _clip; }
    // A new clip takes effect at the next Play.
    void SetClip(AudioClipPtr clip) { _clip = std::move(clip); }
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    // Plays the clip once at Volume × volumeScale, over whatever is playing.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1);
    // Starts the source's clip from its beginning, replacing what the source was playing.
    void Play();
    void Stop();
    // A looping clip counts as playing until stopped; a single play does not stay playing.
    bool IsPlaying() const { return _looping; }

protected:
    void OnDisable() override { Stop(); }

private:
    uint64_t Id() const;

    uint64_t _id;
    AudioClipPtr _clip;
    float _volume { 1 };
    bool _loop { false };
    bool _looping { false };
};

}
