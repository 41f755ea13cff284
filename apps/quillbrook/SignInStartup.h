#pragma once

#include <cstdint>

namespace engine { class GameObject; }

namespace qb {

class ViewManager;
enum class ViewKey : int32_t;

// Puts the sign-in replies' dispatcher on the "Systems" object.
void AddSignInToSystems();


// The login screen, first of every run, under the page canvas.
void AddSignInScreens(ViewManager& navigator, engine::GameObject& pageCanvas);

// The account's popups (settings) under the popup canvas.
void AddAccountScreens(ViewManager& navigator, engine::GameObject& popupCanvas);
// What the account screens ask of the layers above them.
void InstallAccountScreenAnswers();
// Opens an account screen with a sample record for --show; false for other keys.
bool ShowAccountSample(ViewManager& navigator, ViewKey key);

}
