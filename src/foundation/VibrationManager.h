#pragma once

#include "engine/Event.h"
#include "foundation/MonoSingleton.h"
#include "platform/Haptics.h"

namespace qb {

// Haptic feedback presets, played only while vibration is on in the account's settings.
class VibrationManager final : public MonoSingleton<VibrationManager> {
public:
    void Rigid() { Play(platform::HapticPreset::RigidImpact); }
    void Warning() { Play(platform::HapticPreset::Warning); }
    void Success() { Play(platform::HapticPreset::Success); }
    void LightImpact() { Play(platform::HapticPreset::LightImpact); }

    bool IsVibrationsEnabled() const { return _isVibrationsEnabled; }
    // The settings screen assigns it directly while the player toggles vibration.
    void SetVibrationsEnabled(bool enabled) { _isVibrationsEnabled = enabled; }

protected:
    void OnEnable() override;
    void OnDisable() override { _settingsSubscription.Reset(); }

private:
    void Play(platform::HapticPreset preset);

    engine::Subscription _settingsSubscription;
    bool _isVibrationsEnabled { false };
};

}
