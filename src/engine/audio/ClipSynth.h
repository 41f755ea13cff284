#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Builds short sound effects from tones and filtered noise, each shaped by a fast attack
// and an exponential decay. Times and durations are in seconds from the clip's start.
class ClipSynth final {
public:
    enum class Wave { Sine, Triangle, Square, Saw };

    explicit ClipSynth(float seconds, int sampleRate = 22050);

    // A tone gliding from one frequency to another; decay is the time to fall to about a third.
    ClipSynth& Tone(float at, float duration, float fromHz, float toHz, float gain, float decay, Wave wave = Wave::Sine);
    // Noise through a one-pole low-pass filter (brightness 0..1: dull to bright).
    ClipSynth& Noise(float at, float duration, float gain, float decay, float brightness);
    // Noise that swells and fades over its whole duration, like a card sliding.
    ClipSynth& Swish(float at, float duration, float gain, float brightness);

    // Normalised to a peak just under full scale, with the last milliseconds faded out.
    AudioClip Build(std::string name, std::string path) const;

private:
    size_t Sample(float seconds) const;

    int _rate;
    std::vector<float> _samples;
    uint32_t _noiseState { 0x2545F491u };
};

}
