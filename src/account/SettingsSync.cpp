/*
 * Keeps the last unconfirmed settings word and sends it again when the connection or the sign-in
 * comes back, until a matching reply clears it.
 */
#include "account/SettingsSync.h"

#include "account/UserManager.h"
#include "net/NetworkManager.h"
#include "net/UserServices.h"

namespace qb {

void SettingsSync::OnEnable()
{
    _listeners += NetworkManager::OnConnectionRestored.Subscribe([this] { SendPending(); });
    _listeners += UserManager::OnUserAuthorized.Subscribe([this] { SendPending(); });
}

void SettingsSync::Send(int settings)
{
    _pending = settings;
    UserServices::UpdateSettings(settings);
}

void SettingsSync::SendPending()
{
    if (_pending)
        UserServices::UpdateSettings(*_pending);
}

void SettingsSync::Saved(int settings)
{
    // A reply to an older word leaves a newer pending one in place.
    if (_pending == settings)
        _pending.reset();
    if (auto* user = UserManager::Instance())
        user->SetSettings(settings);
}

}
