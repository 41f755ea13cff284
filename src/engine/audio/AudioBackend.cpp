/*
 * Routes audio to one process-wide backend and keeps the names of the sound sources. The starting
 * backend is a recorder that plays nothing: it logs one-shots, loop starts and loop stops with
 * their time and frame, and answers questions by reading that log back. Another backend can take
 * its place through Install.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/Application.h"
#include "engine/Time.h"

#include <map>

namespace engine {

namespace {

struct AudioState {
    std::unique_ptr<AudioBackend> backend { std::make_unique<RecordingAudioBackend>() };
    std::map<uint64_t, std::string> sourceNames;
    uint64_t nextSourceId { 1 };
};

AudioState& State()
{
    // The lambda runs once, so the reset hook is added once. The hook leaves nextSourceId alone,
    // so ids from before a reset are not handed out again.
    static AudioState& state = []() -> AudioState& {
        static AudioState audio;
        Application::AddResetHook([] {
            audio.backend = std::make_unique<RecordingAudioBackend>();
            audio.sourceNames.clear();
        });
        return audio;
    }();
    return state;
}

}

void RecordingAudioBackend::Add(AudioPlay::Kind kind, uint64_t sourceId, std::string clip, float volume)
{
    // The name is looked up now and stored as text, so renaming or forgetting the source later
    // leaves this entry unchanged.
    _plays.push_back({ kind, std::move(clip), volume, Audio::SourceName(sourceId), Time::RealTime(), Time::FrameCount() });
}

void RecordingAudioBackend::PlayOneShot(uint64_t sourceId, const AudioClip& clip, float volume)
{
    Add(AudioPlay::Kind::OneShot, sourceId, clip.path, volume);
}

void RecordingAudioBackend::StartLoop(uint64_t sourceId, const AudioClip& clip, float volume)
{
    Add(AudioPlay::Kind::LoopStart, sourceId, clip.path, volume);
}

void RecordingAudioBackend::StopLoop(uint64_t sourceId) { Add(AudioPlay::Kind::LoopStop, sourceId, {}, 0); }

std::vector<std::string> RecordingAudioBackend::OneShots() const
{
    std::vector<std::string> clips;
    for (const auto& play : _plays)
        if (play.kind == AudioPlay::Kind::OneShot)
            clips.push_back(play.clip);
    return clips;
}

std::string RecordingAudioBackend::LoopingOn(const std::string& source) const
{
    // The last start or stop wins: start A, start B, stop gives an empty string. Sources that
    // share a name are treated as one.
    std::string looping;
    for (const auto& play : _plays)
        if (play.source == source && play.kind != AudioPlay::Kind::OneShot)
            looping = play.kind == AudioPlay::Kind::LoopStart ? play.clip : std::string();
    return looping;
}

AudioBackend& Audio::Backend() { return *State().backend; }

void Audio::Install(std::unique_ptr<AudioBackend> backend)
{
    // Null installs a fresh recorder, which keeps the dereference in Backend valid. The old
    // backend is destroyed here, so references to it must not be kept.
    State().backend = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
}

// Null when another kind of backend is installed.
RecordingAudioBackend* Audio::Recording() { return dynamic_cast<RecordingAudioBackend*>(State().backend.get()); }

uint64_t Audio::NewSourceId() { return State().nextSourceId++; }

void Audio::NameSource(uint64_t sourceId, std::string name) { State().sourceNames[sourceId] = std::move(name); }

void Audio::ForgetSource(uint64_t sourceId) { State().sourceNames.erase(sourceId); }

std::string Audio::SourceName(uint64_t sourceId)
{
    auto found = State().sourceNames.find(sourceId);
    return found != State().sourceNames.end() ? found->second : std::string();
}

}
