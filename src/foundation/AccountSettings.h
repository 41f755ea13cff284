#pragma once

#include "engine/Event.h"
#include "engine/Seam.h"

#include <functional>

namespace qb {

// The switches of the signed-in account's settings that the device services follow.
// The account layer owns the settings and answers this seam.
class AccountSettings {
public:
    struct Switches {
        bool soundFX { false };
        bool music { false };
        bool vibration { false };
    };

    virtual ~AccountSettings() = default;
    virtual Switches Current() const = 0;
    // Calls the listener after every assignment of the account's settings.
    [[nodiscard]] virtual engine::Subscription OnSettingsUpdated(std::function<void()> listener) = 0;
};

namespace detail {
// No account: nothing is switched on and no change ever comes.
struct NoAccountSettings final : AccountSettings {
    Switches Current() const override { return {}; }
    engine::Subscription OnSettingsUpdated(std::function<void()>) override { return {}; }
};
}

inline engine::Seam<AccountSettings> AccountSettingsSeam { "AccountSettings", std::make_shared<detail::NoAccountSettings>() };

}
