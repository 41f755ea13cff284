/*
 * Mixes sound layers into one float buffer of fixed length. Each call adds to what is already
 * there, so layers may overlap and exceed full scale until Build scales a copy, leaving the buffer
 * free for more layers. The noise generator's state runs on from call to call, so the same calls
 * in the same order give the same samples.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float Attack = 0.004f;
constexpr float FadeOut = 0.006f;
constexpr float Peak = 0.9f;

float Oscillator(ClipSynth::Wave wave, float phase)
{
    float cycle = phase - std::floor(phase);
    switch (wave) {
    case ClipSynth::Wave::Sine: return std::sin(2 * std::numbers::pi_v<float> * cycle);
    // Starts at the top: cycle 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
    case ClipSynth::Wave::Triangle: return 4 * std::abs(cycle - 0.5f) - 1;
    case ClipSynth::Wave::Square: return cycle < 0.5f ? 1.0f : -1.0f;
    case ClipSynth::Wave::Saw: return 2 * cycle - 1;
    }
    return 0;
}

float Envelope(float t, float decay)
{
    // Rises from zero over the attack to avoid a click. With decay 0.1, the level at 0.1 s is
    // exp(-1), about 0.37; a decay of zero or less holds it steady.
    float rise = std::min(1.0f, t / Attack);
    return rise * (decay > 0 ? std::exp(-t / decay) : 1.0f);
}

}

ClipSynth::ClipSynth(float seconds, int sampleRate)
    : _rate(sampleRate), _samples(static_cast<size_t>(std::max(0.0f, seconds) * float(sampleRate)), 0.0f)
{
}

size_t ClipSynth::Sample(float seconds) const
{
    // Capped at the buffer's length, so a layer running past the end is cut short instead of
    // writing outside it.
    return std::min(_samples.size(), static_cast<size_t>(std::max(0.0f, seconds) * float(_rate)));
}

ClipSynth& ClipSynth::Tone(float at, float duration, float fromHz, float toHz, float gain, float decay, Wave wave)
{
    size_t first = Sample(at), last = Sample(at + duration);
    double phase = 0;
    for (size_t i = first; i < last; ++i) {
        float t = float(i - first) / float(_rate);
        float frequency = fromHz + (toHz - fromHz) * (t / duration);
        // Summing the phase step by step keeps the wave continuous while the frequency glides; 440
        // Hz at 22050 samples a second adds about 0.02 cycle each time.
        phase += frequency / _rate;
        _samples[i] += gain * Envelope(t, decay) * Oscillator(wave, float(phase));
    }
    return *this;
}

ClipSynth& ClipSynth::Noise(float at, float duration, float gain, float decay, float brightness)
{
    size_t first = Sample(at), last = Sample(at + duration);
    float filtered = 0;
    float alpha = std::clamp(brightness, 0.01f, 1.0f);
    for (size_t i = first; i < last; ++i) {
        // Unsigned overflow wraps by design. The upper 24 bits, which a float holds exactly, are
        // then mapped to -1 up to just under 1.
        _noiseState = _noiseState * 1664525u + 1013904223u;
        float white = float(_noiseState >> 8) / float(1u << 24) * 2 - 1;
        filtered += alpha * (white - filtered);
        float t = float(i - first) / float(_rate);
        _samples[i] += gain * Envelope(t, decay) * filtered;
    }
    return *this;
}

ClipSynth& ClipSynth::Swish(float at, float duration, float gain, float brightness)
{
    size_t first = Sample(at), last = Sample(at + duration);
    float filtered = 0;
    for (size_t i = first; i < last; ++i) {
        _noiseState = _noiseState * 1664525u + 1013904223u;
        float white = float(_noiseState >> 8) / float(1u << 24) * 2 - 1;
        float progress = float(i - first) / float(std::max<size_t>(1, last - first));
        float swell = std::sin(std::numbers::pi_v<float> * progress);
        // Brighter in the middle of the slide, as a card passing by.
        float alpha = std::clamp(brightness * (0.4f + 0.6f * swell), 0.01f, 1.0f);
        filtered += alpha * (white - filtered);
        // The squared swell is 0 at the start, 0.5 a quarter of the way in and 1 in the middle, so
        // no separate attack is needed.
        _samples[i] += gain * swell * swell * filtered;
    }
    return *this;
}

AudioClip ClipSynth::Build(std::string name, std::string path) const
{
    AudioClip clip { std::move(name), std::move(path), _rate, _samples };
    float loudest = 0;
    for (float sample : clip.samples)
        loudest = std::max(loudest, std::abs(sample));
    // A silent clip gets scale 0, avoiding a division by zero.
    float scale = loudest > 0 ? Peak / loudest : 0;
    size_t fade = std::min(clip.samples.size(), static_cast<size_t>(FadeOut * float(_rate)));
    for (size_t i = 0; i < clip.samples.size(); ++i) {
        size_t fromEnd = clip.samples.size() - i;
        // At 22050 the fade covers 132 samples, the last one scaled by 1/132.
        float tail = fromEnd <= fade ? float(fromEnd) / float(std::max<size_t>(fade, 1)) : 1.0f;
        clip.samples[i] *= scale * tail;
    }
    return clip;
}

}
