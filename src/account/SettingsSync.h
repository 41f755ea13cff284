#pragma once

#include "engine/Event.h"
#include "foundation/MonoSingleton.h"

#include <optional>

namespace qb {

// Sends the account's settings word with "us_18" and keeps it until the server confirms
// it, so a word that went out while the connection was down is sent again once the
// session is back (resumed or signed in anew) and never lost.
class SettingsSync final : public MonoSingleton<SettingsSync> {
public:
    void Send(int settings);
    // The "us_18" reply: the account takes the server's word.
    void Saved(int settings);
    const std::optional<int>& Pending() const { return _pending; }

protected:
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void SendPending();

    std::optional<int> _pending;
    engine::SubscriptionSet _listeners;
};

}
