/*
 * Reads the sound, music and vibration bits from UserManager and forwards its static settings
 * event, so subscribing works even while no manager exists.
 */
#include "account/UserSettingsSwitches.h"

#include "account/UserManager.h"

namespace qb {

AccountSettings::Switches UserSettingsSwitches::Current() const
{
    auto* user = UserManager::Instance();
    // Without a manager the switches keep their default-initialized values.
    if (!user)
        return {};
    return { user->IsSettingOn(AppSettings::SoundFX), user->IsSettingOn(AppSettings::Music), user->IsSettingOn(AppSettings::Vibration) };
}

engine::Subscription UserSettingsSwitches::OnSettingsUpdated(std::function<void()> listener)
{
    return UserManager::OnSettingsUpdated.Subscribe(std::move(listener));
}

}
