#pragma once

#include "foundation/AccountSettings.h"

namespace qb {

// The account's settings bits as the sound and vibration services read them.
class UserSettingsSwitches final : public AccountSettings {
public:
    Switches Current() const override;
    engine::Subscription OnSettingsUpdated(std::function<void()> listener) override;
};

}
