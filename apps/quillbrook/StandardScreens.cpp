/*
 * Registers the shared dialogs with the navigator and carries out what was asked for at start:
 * opening one screen or listing them all. The requests wait in function-local statics, so
 * ShowAtStart or ListScreensAtStart has to run before AddStartScreenOpener, which creates its
 * object only when one of them is set. That object checks each frame until the navigator is
 * initialized, acts once and destroys itself. A key without a screen sets a flag that
 * StartScreenRefused reports afterwards. The notice about unreadable preferences waits in the same
 * way.
 */
#include "StandardScreens.h"

#include "EconomyStartup.h"
#include "LobbyStartup.h"
#include "ProgressionStartup.h"
#include "SignInStartup.h"
#include "TableStartup.h"
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "net/DisconnectedView.h"
#include "net/NetworkStatusView.h"
#include "net/ReconnectView.h"
#include "ui/AlertView.h"
#include "ui/LoaderView.h"
#include "ui/RateUsView.h"
#include "ui/ToastView.h"
#include "ui/ViewManager.h"

#include <algorithm>
#include <iostream>
#include <string>

namespace qb {

namespace {

std::optional<StartScreen>& StartKey()
{
    static std::optional<StartScreen> screen;
    return screen;
}

const std::vector<std::string>& SampleStatesOf(ViewKey key)
{
    // Static because the function returns a reference, which has to outlive the call for keys
    // without states.
    static const std::vector<std::string> none;
    return key == ViewKey::Lobby ? LobbySampleStates() : none;
}

bool& ListingScreens()
{
    static bool listing = false;
    return listing;
}

bool& Refused()
{
    static bool refused = false;
    return refused;
}

// Lists the registered keys separated by spaces, each followed by its states in the form
// StartScreenFromName accepts, such as "Lobby Lobby:Matchmaking". The cast relies on key values
// running from 1 to ViewKeyCount - 1.
std::string ScreensOf(const ViewManager& navigator)
{
    std::string names;
    for (int value = 1; value < ViewKeyCount; ++value) {
        auto key = static_cast<ViewKey>(value);
        if (!navigator.Find(key))
            continue;
        names += std::string(names.empty() ? "" : " ") + ViewKeyName(key);
        for (const auto& state : SampleStatesOf(key))
            names += " " + std::string(ViewKeyName(key)) + ":" + state;
    }
    return names;
}

void OpenWithSample(ViewManager& navigator, const StartScreen& screen)
{
    ViewKey key = screen.key;
    switch (key) {
    case ViewKey::Alert:
        navigator.Alert("Leave the table?", "If you leave now, the game is lost and the entry chips stay on the table.",
            "Leave", {}, "Stay");
        break;
    case ViewKey::Toast: navigator.Toast("Your friend request has been sent."); break;
    case ViewKey::Loader: navigator.ShowLoader("Purchasing the item, please don't close the app."); break;
    default:
        // Each helper returns false for a key it does not handle, and the first to return true
        // ends the chain. Only the lobby receives the state. When all of them decline, the screen
        // opens without an argument.
        if (!ShowAccountSample(navigator, key) && !ShowProgressionSample(navigator, key) && !ShowLobbySample(navigator, key, screen.state)
            && !ShowEconomySample(navigator, key)
            && !ShowTableSample(navigator, key))
            navigator.Show(key);
        break;
    }
}

// Waits for the navigator's registration, opens the screen asked for, then goes away.
class StartScreenOpener final : public engine::Component {
protected:
    void Update() override
    {
        auto* navigator = ViewManager::Instance();
        // Returning here keeps the object alive, so the check repeats on the next frame.
        if (!navigator || !navigator->IsInitialized())
            return;
        // Listing wins when a key was asked for as well.
        if (ListingScreens()) {
            std::cout << ScreensOf(*navigator) << std::endl;
            engine::Application::RequestQuit();
        } else if (StartKey() && !navigator->Find(StartKey()->key)) {
            std::cerr << "--show: this client has no " << ViewKeyName(StartKey()->key) << " screen; it has: " << ScreensOf(*navigator)
                      << std::endl;
            Refused() = true;
            engine::Application::RequestQuit();
        } else if (StartKey()) {
            OpenWithSample(*navigator, *StartKey());
        }
        engine::Destroy(Owner());
    }
};

// The file is left as it is and this run saves nothing, so the player knows why the
// device does not remember them.
class PreferencesNotice final : public engine::Component {
protected:
    void Update() override
    {
        auto* navigator = ViewManager::Instance();
        if (!navigator || !navigator->IsInitialized())
            return;
        navigator->Alert("Saved data not loaded",
            "The data saved on this device could not be read. This session runs without it and saves nothing; "
            "the file is left as it is.",
            "OK");
        engine::Destroy(Owner());
    }
};

}

void AddStandardScreens(ViewManager& navigator, engine::GameObject& popupCanvas)
{
    engine::RectTransform::Of(&popupCanvas);
    navigator.AddView(BuildAlertView(&popupCanvas));
    navigator.AddView(BuildToastView(&popupCanvas));
    navigator.AddView(BuildLoaderView(&popupCanvas));
    navigator.AddView(BuildRateUsView(&popupCanvas));
    navigator.AddView(BuildReconnectView(&popupCanvas));
    navigator.AddView(BuildDisconnectedView(&popupCanvas));
    // The strip is not passed to AddView, so the navigator does not open it by key.
    BuildNetworkStatusView(&popupCanvas);
}

std::optional<ViewKey> ViewKeyFromName(std::string_view name)
{
    // The match is exact and case-sensitive: "Alert" is found, "alert" is not.
    for (int value = 1; value < ViewKeyCount; ++value)
        if (name == ViewKeyName(static_cast<ViewKey>(value)))
            return static_cast<ViewKey>(value);
    return std::nullopt;
}

std::optional<StartScreen> StartScreenFromName(std::string_view name)
{
    const size_t colon = name.find(':');
    // Without a colon, find gives npos and substr takes the whole name. For "Lobby:Matchmaking"
    // the colon is at 5, so the key is "Lobby" and the state starts at 6.
    auto key = ViewKeyFromName(name.substr(0, colon));
    if (!key)
        return std::nullopt;
    if (colon == std::string_view::npos)
        return StartScreen { *key, {} };
    const std::string state(name.substr(colon + 1));
    const auto& states = SampleStatesOf(*key);
    // A key whose sample has no states refuses whatever follows the colon, so "Alert:x" gives none
    // although "Alert" alone is accepted.
    if (std::find(states.begin(), states.end(), state) == states.end())
        return std::nullopt;
    return StartScreen { *key, state };
}

void ShowAtStart(std::optional<StartScreen> screen) { StartKey() = std::move(screen); }
void ListScreensAtStart() { ListingScreens() = true; }
bool StartScreenRefused() { return Refused(); }

void AddPreferencesNotice()
{
    if (engine::PlayerPrefs::IsFileUnreadable())
        engine::GameObject::Create("Preferences Notice")->AddComponent<PreferencesNotice>();
}

void AddStartScreenOpener()
{
    if (StartKey() || ListingScreens())
        engine::GameObject::Create("Start Screen Opener")->AddComponent<StartScreenOpener>();
}

}
