/*
 * Copies the account's vibration setting into a flag on each settings update while enabled, and
 * plays presets only when it is set.
 */
#include "foundation/VibrationManager.h"

#include "foundation/AccountSettings.h"

namespace qb {

void VibrationManager::OnEnable()
{
    _settingsSubscription = AccountSettingsSeam->OnSettingsUpdated([this] {
        _isVibrationsEnabled = AccountSettingsSeam->Current().vibration;
    });
}

void VibrationManager::Play(platform::HapticPreset preset)
{
    if (_isVibrationsEnabled)
        platform::Haptics::Current().Play(preset);
}

}
