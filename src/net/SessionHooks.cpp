/*
 * Holds the one shared SessionHooks object and the default screen behaviour. Current and Install
 * work on the same slot, which starts out filled with the defaults. Each screen method here
 * forwards to the ViewManager and does nothing while there is none.
 */
#include "net/SessionHooks.h"

#include "ui/ViewManager.h"

namespace qb {

namespace {

std::unique_ptr<SessionHooks>& Slot()
{
    static std::unique_ptr<SessionHooks> hooks = std::make_unique<SessionHooks>();
    return hooks;
}

}

SessionHooks& SessionHooks::Current() { return *Slot(); }

void SessionHooks::Install(std::unique_ptr<SessionHooks> hooks)
{
    // The previous object is destroyed here, so a reference kept from an earlier Current() no
    // longer holds; fetch it anew for each use.
    Slot() = hooks ? std::move(hooks) : std::make_unique<SessionHooks>();
}

void SessionHooks::ShowReconnect()
{
    if (auto* views = ViewManager::Instance())
        views->Show(ViewKey::Reconnect);
}

void SessionHooks::HideReconnect()
{
    if (auto* views = ViewManager::Instance())
        views->Hide(ViewKey::Reconnect);
}

void SessionHooks::ShowDisconnected()
{
    if (auto* views = ViewManager::Instance())
        views->Show(ViewKey::Disconnected);
}

void SessionHooks::AlertConnectionRefused(std::function<void()> onReconnect)
{
    if (auto* views = ViewManager::Instance())
        views->Alert("Connection Refused", "Server may be closed! Please try again later", "Reconnect", std::move(onReconnect));
}

void SessionHooks::TestToast(std::string_view text)
{
    if (auto* views = ViewManager::Instance())
        views->TestToast(std::string(text));
}

void SessionHooks::RestartViews()
{
    if (auto* views = ViewManager::Instance())
        views->Restart();
}

}
