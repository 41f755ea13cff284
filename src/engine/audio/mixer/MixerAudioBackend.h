#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

// Plays the sources' clips on the sound device through SDL_mixer. One-shots share the
// free channels (a sound that finds none is dropped); each looping source holds one of
// a few reserved channels.
class MixerAudioBackend final : public AudioBackend {
public:
    // Null (with a logged warning) when the sound device cannot be opened.
    static std::unique_ptr<MixerAudioBackend> Open();
    ~MixerAudioBackend() override;

    void PlayOneShot(uint64_t sourceId, const AudioClip& clip, float volume) override;
    void StartLoop(uint64_t sourceId, const AudioClip& clip, float volume) override;
    void StopLoop(uint64_t sourceId) override;
    void SetLoopVolume(uint64_t sourceId, float volume) override;

private:
    MixerAudioBackend() = default;
    Mix_Chunk* Chunk(const AudioClip& clip);
    int LoopChannel(uint64_t sourceId);

    std::map<std::string, std::pair<const float*, Mix_Chunk*>> _chunks;
    std::map<uint64_t, int> _loopChannels;
};

}
