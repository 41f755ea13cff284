/*
 * Plays clips through SDL_mixer from chunks converted once and cached by clip path. The low
 * channels are reserved for loops and mapped to source ids, while one-shots take whichever other
 * channel is free. Open starts the audio subsystem and then the device, and the destructor undoes
 * both in reverse.
 */
#include "engine/audio/mixer/MixerAudioBackend.h"

#include "engine/Debug.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {

constexpr int OutputRate = 44100;
constexpr int Channels = 24;
constexpr int LoopChannels = 4;

// Scales to SDL_mixer's range of 0 to 128, so 0.5 becomes 64.
int MixerVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

void PutLittleEndian(std::vector<uint8_t>& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

// A 16-bit mono WAV image of the clip, which SDL_mixer converts to the device's format.
std::vector<uint8_t> WaveImage(const AudioClip& clip)
{
    // Two bytes a sample after a 44-byte header: 100 samples give 200 data bytes and a 244-byte
    // image.
    uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
    std::vector<uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    for (char c : std::string("RIFF"))
        bytes.push_back(uint8_t(c));
    // The RIFF size leaves out its own tag and size field, 8 bytes, hence 36 and not 44.
    PutLittleEndian(bytes, 36 + dataBytes, 4);
    for (char c : std::string("WAVEfmt "))
        bytes.push_back(uint8_t(c));
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, 1, 2); // PCM
    PutLittleEndian(bytes, 1, 2); // mono
    PutLittleEndian(bytes, uint32_t(clip.sampleRate), 4);
    // Bytes per second, then bytes per sample frame and bits per sample; these must agree with the
    // mono 16-bit data below.
    PutLittleEndian(bytes, uint32_t(clip.sampleRate * 2), 4);
    PutLittleEndian(bytes, 2, 2);
    PutLittleEndian(bytes, 16, 2);
    for (char c : std::string("data"))
        bytes.push_back(uint8_t(c));
    PutLittleEndian(bytes, dataBytes, 4);
    // Clamping keeps the rounded value within 16 bits. A sample of -1 becomes -32767, or 0x8001,
    // and is stored as 01 80.
    for (float sample : clip.samples)
        PutLittleEndian(bytes, uint32_t(uint16_t(int16_t(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767)))), 2);
    return bytes;
}

}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("No sound: SDL audio could not start: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(OutputRate, AUDIO_S16SYS, 2, 1024) != 0) {
        Debug::LogWarning(std::string("No sound: the sound device could not be opened: ") + Mix_GetError());
        // No object exists yet whose destructor would release the subsystem.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(Channels);
    // Keeps channels 0 to 3 out of the automatic choice made for one-shots, which leaves them 20.
    Mix_ReserveChannels(LoopChannels);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend()
{
    // Playback ends before the chunks it reads are freed, and the chunks go while the mixer is
    // still open.
    Mix_HaltChannel(-1);
    for (auto& [path, entry] : _chunks)
        Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::Chunk(const AudioClip& clip)
{
    // A path registered again with new samples gets a new chunk.
    auto found = _chunks.find(clip.path);
    // The address of the samples stands for their content, which spares comparing them at each
    // play.
    if (found != _chunks.end() && found->second.first == clip.samples.data())
        return found->second.second;
    if (clip.samples.empty())
        return nullptr;
    auto image = WaveImage(clip);
    // The final 1 has the mixer close the stream itself, even on failure. The chunk holds its own
    // converted data, so the local image may go afterwards.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(image.data(), int(image.size())), 1);
    if (!chunk) {
        Debug::LogError("Audio clip '" + clip.path + "' could not be loaded: " + Mix_GetError());
        return nullptr;
    }
    if (found != _chunks.end()) {
        // Which channels play the old chunk is not recorded, so all are halted before its memory
        // is freed.
        Mix_HaltChannel(-1);
        Mix_FreeChunk(found->second.second);
    }
    _chunks[clip.path] = { clip.samples.data(), chunk };
    return chunk;
}

void MixerAudioBackend::PlayOneShot(uint64_t, const AudioClip& clip, float volume)
{
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk)
        return;
    // Channel -1 asks for any free unreserved one, and 0 means no repeats. The result is negative
    // when none is free.
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0)
        Mix_Volume(channel, MixerVolume(volume));
}

int MixerAudioBackend::LoopChannel(uint64_t sourceId)
{
    // A source that already loops gets its own channel back, so restarting never takes a second
    // one.
    if (auto found = _loopChannels.find(sourceId); found != _loopChannels.end())
        return found->second;
    for (int channel = 0; channel < LoopChannels; ++channel) {
        bool taken = std::any_of(_loopChannels.begin(), _loopChannels.end(), [&](const auto& entry) { return entry.second == channel; });
        if (!taken) {
            _loopChannels[sourceId] = channel;
            return channel;
        }
    }
    Debug::LogWarning("Too many looping sounds at once; one is not played");
    return -1;
}

void MixerAudioBackend::StartLoop(uint64_t sourceId, const AudioClip& clip, float volume)
{
    Mix_Chunk* chunk = Chunk(clip);
    // A channel is claimed only once there is a chunk, so a clip that cannot be loaded does not
    // use one up.
    int channel = chunk ? LoopChannel(sourceId) : -1;
    if (channel < 0)
        return;
    Mix_HaltChannel(channel);
    Mix_PlayChannel(channel, chunk, -1);
    // Volume belongs to the channel and outlasts the sound, so it is set at each start.
    Mix_Volume(channel, MixerVolume(volume));
}

void MixerAudioBackend::StopLoop(uint64_t sourceId)
{
    auto found = _loopChannels.find(sourceId);
    if (found == _loopChannels.end())
        return;
    Mix_HaltChannel(found->second);
    // Erasing the entry is what makes the channel available to another source.
    _loopChannels.erase(found);
}

void MixerAudioBackend::SetLoopVolume(uint64_t sourceId, float volume)
{
    if (auto found = _loopChannels.find(sourceId); found != _loopChannels.end())
        Mix_Volume(found->second, MixerVolume(volume));
}

}
