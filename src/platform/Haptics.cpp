#include "platform/Haptics.h"

#include "engine/Time.h"

namespace platform {

namespace {

// Created on first use, so it works even when called during static initialization.
std::shared_ptr<Haptics>& Installed()
{
    static std::shared_ptr<Haptics> haptics;
    return haptics;
}

}

const char* HapticPresetName(HapticPreset preset)
{
    switch (preset) {
    case HapticPreset::RigidImpact: return "RigidImpact";
    case HapticPreset::Warning: return "Warning";
    case HapticPreset::Success: return "Success";
    case HapticPreset::LightImpact: return "LightImpact";
    case HapticPreset::Failure: return "Failure";
    case HapticPreset::Selection: return "Selection";
    case HapticPreset::SoftImpact: return "SoftImpact";
    case HapticPreset::MediumImpact: return "MediumImpact";
    case HapticPreset::HeavyImpact: return "HeavyImpact";
    case HapticPreset::None: return "None";
    }
    // Reached just by a value outside the enum, such as one cast from an integer.
    return "Unknown";
}

Haptics& Haptics::Current()
{
    // Installing null therefore brings back a new LocalHaptics with an empty log.
    if (!Installed())
        Installed() = std::make_shared<LocalHaptics>();
    return *Installed();
}

// Drops the hold on the previous device, so references from Current may dangle afterwards.
void Haptics::Install(std::shared_ptr<Haptics> haptics) { Installed() = std::move(haptics); }

void LocalHaptics::Play(HapticPreset preset) { _played.push_back({ preset, engine::Time::RealTime() }); }

std::vector<HapticPreset> LocalHaptics::Presets() const
{
    std::vector<HapticPreset> presets;
    for (const auto& played : _played)
        presets.push_back(played.preset);
    return presets;
}

}
