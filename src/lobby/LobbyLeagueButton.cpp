/*
 * Puts the division badge into its slot once at start and, while enabled, opens on a tap whichever
 * league view the seam names.
 */
#include "lobby/LobbyLeagueButton.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/ViewManager.h"

namespace qb {

void LobbyLeagueButton::Start()
{
    // Done in Start rather than OnEnable, so enabling the button again adds no second badge.
    if (badgeSlot)
        LobbyLeagueSeam->AddDivisionBadge(*badgeSlot.Get());
}

void LobbyLeagueButton::OnEnable()
{
    if (!button)
        return;
    _onClick = button->OnClick.Subscribe([] {
        // The target is asked for at the tap, so a division gained meanwhile changes the view that
        // opens.
        if (auto* views = ViewManager::Instance())
            views->Show(LobbyLeagueSeam->ButtonTarget(), {}, true);
    });
}

}
