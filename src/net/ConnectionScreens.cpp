/*
 * Passes the connection's wishes for screens on to the view manager. Each method looks the manager
 * up at the moment of the call and does nothing when there is none, so the connection can report a
 * loss while no views exist. In that case an alert's callback is dropped without being run, and no
 * retry follows from it.
 */
#include "net/ConnectionScreens.h"

#include "ui/ViewManager.h"

#include <string>

namespace qb {

void NavigatorConnectionScreens::ShowReconnect()
{
    if (auto* views = ViewManager::Instance())
        views->Show(ViewKey::Reconnect);
}

void NavigatorConnectionScreens::HideReconnect()
{
    if (auto* views = ViewManager::Instance())
        views->Hide(ViewKey::Reconnect);
}

void NavigatorConnectionScreens::ShowDisconnected()
{
    if (auto* views = ViewManager::Instance())
        views->Show(ViewKey::Disconnected);
}

void NavigatorConnectionScreens::AlertConnectionRefused(std::function<void()> onReconnect)
{
    if (auto* views = ViewManager::Instance())
        views->Alert("Connection Refused", "Server may be closed! Please try again later", "Reconnect", std::move(onReconnect));
}

// Uses the unclosable alert, unlike the refusal above, because the retry callback is what carries
// the sign-in or resume on.
void NavigatorConnectionScreens::AlertNoReply(std::function<void()> onRetry)
{
    if (auto* views = ViewManager::Instance())
        views->AlertUnclosable("No answer from the server",
            "The game server did not answer in time. Check your connection and try again.", "Retry", std::move(onRetry));
}

void NavigatorConnectionScreens::TestToast(std::string_view text)
{
    if (auto* views = ViewManager::Instance())
        views->TestToast(std::string(text));
}

void NavigatorConnectionScreens::RestartViews()
{
    if (auto* views = ViewManager::Instance())
        views->Restart();
}

}
