#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Where audio sources send their sounds. Sources are told apart by id; each source has
// at most one looping clip. Volumes are 0..1. Main thread only.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void PlayOneShot(uint64_t sourceId, const AudioClip& clip, float volume) = 0;
    // Replaces whatever loop the source had.
    virtual void StartLoop(uint64_t sourceId, const AudioClip& clip, float volume) = 0;
    virtual void StopLoop(uint64_t sourceId) = 0;
    virtual void SetLoopVolume(uint64_t sourceId, float volume) = 0;
};

// One thing a source asked of the back-end, as the recording back-end keeps it.
struct AudioPlay {
    enum class Kind { OneShot, LoopStart, LoopStop };
    Kind kind { Kind::OneShot };
    std::string clip; // resource path; empty for a stop
    float volume { 0 };
    std::string source; // name of the source's object
    double realTime { 0 };
    int64_t frame { 0 };
};

// Plays nothing and keeps a record of every request with the frame and time it came in.
// The engine's default, so that headless runs and tests can say what was heard and when.
class RecordingAudioBackend final : public AudioBackend {
public:
    void PlayOneShot(uint64_t sourceId, const AudioClip& clip, float volume) override;
    void StartLoop(uint64_t sourceId, const AudioClip& clip, float volume) override;
    void StopLoop(uint64_t sourceId) override;
    void SetLoopVolume(uint64_t, float) override {}

    const std::vector<AudioPlay>& Plays() const { return _plays; }
    // Paths of the one-shot clips, in order.
    std::vector<std::string> OneShots() const;
    // The clip looping on the named source's object, or empty.
    std::string LoopingOn(const std::string& source) const;
    void Clear() { _plays.clear(); }

private:
    void Add(AudioPlay::Kind kind, uint64_t sourceId, std::string clip, float volume);
    std::vector<AudioPlay> _plays;
};

class Audio final {
public:
    static AudioBackend& Backend();
    // Null restores the recording back-end. Tests get a fresh one at every engine reset.
    static void Install(std::unique_ptr<AudioBackend> backend);
    // The installed back-end when it is the recording one, else null.
    static RecordingAudioBackend* Recording();

    // Sources register a name for their id, so records and logs can say who played.
    static uint64_t NewSourceId();
    static void NameSource(uint64_t sourceId, std::string name);
    static void ForgetSource(uint64_t sourceId);
    static std::string SourceName(uint64_t sourceId);
};

}
