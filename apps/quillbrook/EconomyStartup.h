#pragma once

namespace engine { class GameObject; }

#include "ui/ViewKey.h"

namespace qb {

class ViewManager;

// Puts the economy's dispatcher on the "Systems" object and brings the shop up so that
// it hears the authorize reply's catalogue.
void AddEconomyToSystems();

// The shop's answers to the layers below, and the store's purchase confirmation dialog.
void InstallEconomyAnswers();

// Opens an economy screen with sample content for --show; false for another key.
bool ShowEconomySample(ViewManager& navigator, ViewKey key);

// The economy's screens under the popup canvas, and the currency fly-in above it.
void AddEconomyScreens(ViewManager& navigator, engine::GameObject& popupCanvas, engine::GameObject& flyInCanvas);

}
