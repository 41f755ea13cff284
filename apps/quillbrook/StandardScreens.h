#pragma once

#include "ui/ViewKey.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace qb {

class ViewManager;

// The dialogs every subsystem opens by key (alert, toast, loader) and the connection
// screens, under the popup canvas, with the network-status strip.
void AddStandardScreens(ViewManager& navigator, engine::GameObject& popupCanvas);

// The key of a screen name as the key table writes it ("Alert"), or none.
std::optional<ViewKey> ViewKeyFromName(std::string_view name);

// What --show opens: a screen, and for a screen whose sample has states, one of them
// ("Lobby:Matchmaking"); an empty state is the screen as it first shows.
struct StartScreen {
    ViewKey key { ViewKey::Unassigned };
    std::string state;
};
// "KEY" or "KEY:STATE" with a state that screen's sample has; none otherwise.
std::optional<StartScreen> StartScreenFromName(std::string_view name);

// Opens a screen once the navigator has registered its screens (the client's --show):
// the alert, toast and loader with a sample text, the screens with a sample in it (and in
// the state asked for), any other screen without an argument.
void ShowAtStart(std::optional<StartScreen> screen);
// Prints the keys that have a screen once the navigator has registered them, then quits.
void ListScreensAtStart();
// The key asked for at start names no screen this client has: it said so and quit.
bool StartScreenRefused();
// Adds the object that does it to the scene being built; nothing when no key was asked for.
void AddStartScreenOpener();
// Tells the player, once the navigator is up, when the stored preferences could not be read.
void AddPreferencesNotice();

}
