// Where the table model reaches the services around it.
#include "table/model/GameManager.h"

#include "account/UserManager.h"
#include "foundation/EventManager.h"
#include "net/TableServices.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/TutorialManager.h"
#include "ui/ViewManager.h"

namespace qb {

namespace {

// A screen change is dropped when there is no ViewManager, so the table model can run without
// screens.
void Show(ViewKey key)
{
    if (auto* views = ViewManager::Instance())
        views->Show(key);
}

}

// These three differ only in the key they pass to Show.
void GameManager::ShowTableScreen() { Show(ViewKey::Table); }
void GameManager::ShowTutorialScreen() { Show(ViewKey::Tutorial); }
void GameManager::ShowLobby() { Show(ViewKey::Lobby); }
void GameManager::OfferNotEnoughChips(int64_t cost)
{
    // The cost goes to the view unchanged; nothing is compared with the player's chips here.
    if (auto* views = ViewManager::Instance())
        views->NotEnoughChips(cost);
}
// The sound, vibration and analytics services are not built yet; these are their call sites.
void GameManager::PlayAutoSortSound() { }
void GameManager::PlayMatchFoundFeedback() { }
void GameManager::TrackTutorialBegin()
{
    // Without an EventManager the event is dropped, not kept for later.
    if (auto* events = EventManager::Instance())
        events->TrackTutorialBegin();
}
void GameManager::TrackTutorialComplete()
{
    if (auto* events = EventManager::Instance())
        events->TrackTutorialComplete();
}

// The friends list comes later in the build than the table; it will hear the opponent here.
void GameManager::RecordRecentlyPlayed(const Player&) { }

void GameManager::CountPlayedTable()
{
    // The count belongs to the user, so a table played with no UserManager is not counted.
    if (auto* user = UserManager::Instance())
        user->PlayedTable();
}

void GameManager::SendTakeDiscard(int32_t cardId)
{
    // A direct call with no instance to look up, so unlike the screen calls it has no null case
    // here.
    TableServices::TakeDiscard(cardId);
}

void GameManager::SendIdle()
{
    TableServices::Idle();
}

bool GameManager::InTutorialMode() const
{
    auto* tutorial = TutorialManager::Instance();
    // No TutorialManager counts as not being in the tutorial.
    return tutorial && tutorial->InTutorialMode();
}

bool GameManager::IsSelf(int32_t playerId) const
{
    auto* user = UserManager::Instance();
    // With no user the answer is false for every id, so no player is taken for the local one.
    return user && user->ProfileId == playerId;
}

int64_t GameManager::PlayerChips() const
{
    auto* user = UserManager::Instance();
    // No user reads the same as a user with 0 chips.
    return user ? user->Chips() : 0;
}

}

namespace qb {

void ActionDispatcher::ShowToast(const std::string& text)
{
    if (auto* views = ViewManager::Instance())
        views->Toast(text);
}

void ActionDispatcher::SendSyncRequest()
{
    TableServices::SyncTable();
}

bool ActionDispatcher::GameRequestsWelcome() const
{
    auto* user = UserManager::Instance();
    auto* views = ViewManager::Instance();
    // Both services are optional but count differently: a missing user refuses requests, while a
    // missing ViewManager counts as the table screen being closed. An enabled user in the lobby
    // gets true, and the same user with the table open gets false.
    return user && user->IsGameRequestsEnabled && !(views && views->IsOpen(ViewKey::Table));
}

void ActionDispatcher::SetWinStreak(int32_t streak)
{
    // With no user the streak is dropped.
    if (auto* user = UserManager::Instance())
        user->SetWinStreak(streak);
}

}
