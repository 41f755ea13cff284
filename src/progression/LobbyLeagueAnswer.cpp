/*
 * Answers the lobby's league questions from the LeagueManager singleton and keeps a division badge
 * current. AddDivisionBadge puts a CurrentDivisionBadge on the lobby's slot and gives it the badge
 * to drive; from then on, progress events reach its Refresh while it is enabled.
 */
#include "progression/LobbyLeagueAnswer.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "progression/LeagueManager.h"
#include "progression/LeagueWidgets.h"

#include <algorithm>

namespace qb {

ViewKey LobbyLeagueAnswer::ButtonTarget() const
{
    auto* leagues = LeagueManager::Instance();
    return leagues && !leagues->NotAttempted && leagues->Division ? ViewKey::LeagueSummary : ViewKey::WelcomeToLeagues;
}

void LobbyLeagueAnswer::AddDivisionBadge(engine::GameObject& slot)
{
    LeagueArt::Register();
    const auto* rect = slot.GetComponent<engine::RectTransform>();
    // The badge is square, so the shorter side decides: a 120 by 90 slot gives 90.
    const float size = rect ? std::min(rect->SizeDelta().x, rect->SizeDelta().y) : 64;
    auto* follower = slot.AddComponent<CurrentDivisionBadge>();
    follower->badge = BuildLeagueBadge(&slot, { 0.5f, 0.5f }, { 0, 0 }, size, false);
    // A Refresh that ran before badge was assigned did nothing, so the division is set here.
    follower->Refresh();
}

void CurrentDivisionBadge::OnEnable()
{
    Refresh();
    _onProgress = LeagueManager::OnLeagueProgressUpdated.Subscribe([this](ProgressChangeDirection) { Refresh(); });
}

void CurrentDivisionBadge::Refresh()
{
    auto* leagues = LeagueManager::Instance();
    if (badge)
        badge->SetLeagueDivision(leagues && leagues->Division ? &*leagues->Division : nullptr);
}

}
