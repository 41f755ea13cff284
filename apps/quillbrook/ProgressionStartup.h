#pragma once

#include "ui/ViewKey.h"

namespace engine { class GameObject; }

namespace qb {

class ViewManager;

// Brings the progression and social managers up with the "Systems" object, so that they
// hear their parts of the authorize reply.
void AddProgressionToSystems();

// What the progression layer answers the account and the connection.
void InstallProgressionAnswers();

// The level, challenge, league, friends and inbox screens under the popup canvas.
void AddProgressionScreens(ViewManager& navigator, engine::GameObject& popupCanvas);

// For --show: fills the managers behind a progression screen with a sample and opens it.
// False for a key that is not one of these screens.
bool ShowProgressionSample(ViewManager& navigator, ViewKey key);

}
