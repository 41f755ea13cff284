#pragma once

#include <memory>
#include <vector>

namespace platform {

enum class HapticPreset {
    RigidImpact,
    Warning,
    Success,
    LightImpact,
    Failure,
    Selection,
    SoftImpact,
    MediumImpact,
    HeavyImpact,
    // The library's "no preset": the device's own default tap.
    None,
};

const char* HapticPresetName(HapticPreset preset);

// A vibration shaped by the caller instead of a preset: a constant buzz for a while, or
// one short emphasis pulse. Amplitude and frequency run from 0 to 1.
struct HapticPattern {
    enum class Kind { Constant, Emphasis };
    Kind kind { Kind::Constant };
    float amplitude { 1 };
    float frequency { 0 };
    float seconds { 0 };

    bool operator==(const HapticPattern&) const = default;
};

// The device's haptics: plays one preset or one pattern per call.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticPreset preset) = 0;
    virtual void Play(const HapticPattern& pattern) = 0;

    static Haptics& Current();
    static void Install(std::shared_ptr<Haptics> haptics);
};

// A device without a vibration motor: it records each preset with the time it was asked for.
class LocalHaptics final : public Haptics {
public:
    struct Played {
        HapticPreset preset;
        double realTime;
    };

    void Play(HapticPreset preset) override;
    void Play(const HapticPattern& pattern) override { _patterns.push_back(pattern); }
    const std::vector<Played>& Log() const { return _played; }
    std::vector<HapticPreset> Presets() const;
    const std::vector<HapticPattern>& Patterns() const { return _patterns; }

private:
    std::vector<Played> _played;
    std::vector<HapticPattern> _patterns;
};

}
