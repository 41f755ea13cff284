#pragma once

#include <memory>
#include <vector>

namespace platform {

enum class HapticPreset { RigidImpact, Warning, Success, LightImpact };

const char* HapticPresetName(HapticPreset preset);

// The device's haptics: plays one preset pattern per call.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticPreset preset) = 0;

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
    const std::vector<Played>& Log() const { return _played; }
    std::vector<HapticPreset> Presets() const;

private:
    std::vector<Played> _played;
};

}
