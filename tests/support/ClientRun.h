#pragma once

#include "Client.h"
#include "CommandLine.h"
#include "engine/Application.h"
#include "engine/MainThread.h"
#include "engine/ManualClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/Seam.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "foundation/StorageManager.h"
#include "lobby/LobbyManager.h"
#include "net/NetworkManager.h"
#include "support/UiInput.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace qb::test {

// One run of the client as it starts itself (its wiring, the "Systems" object, the first
// scene), pointed at a server on a loopback port, with its frames run by the test.
//
// The client's clock moves only inside RunUntil and RunFor, one frame at a time. Bytes
// from the server are handled in frames that do not move it, and whenever the client
// starts to await the server (a request awaiting its reply, a connection not yet handed
// to the main thread), the clock holds until the server has answered or a wall-clock
// grace has passed (after which the client's own timeout runs as it would). So a busy
// machine never lets the client's timers run ahead of a server that answers.
class ClientRun {
public:
    explicit ClientRun(double frameSeconds = 0.05) : clock(frameSeconds) {}
    ~ClientRun() { Stop(); }

    // A preference file of this process's own in the temp folder, gone so that a run on it
    // starts fresh.
    static std::filesystem::path FreshPreferences(const std::string& name)
    {
        auto path = std::filesystem::temp_directory_path() / ("qb-" + name + "-" + std::to_string(::getpid()) + ".json");
        std::filesystem::remove(path);
        return path;
    }

    // For beforeStart: a device that has shown the welcome and played the tutorial, whose
    // sign-in ends in the lobby.
    static void MarkReturningDevice()
    {
        engine::PlayerPrefs::SetInt(StorageManager::WelcomeShownKey, 1);
        engine::PlayerPrefs::SetInt(StorageManager::TutorialCompletedKey, 1);
    }

    // Starts a fresh client on the preference file; the file outlives the run.
    void Start(uint16_t port, const std::filesystem::path& preferences)
    {
        Stop();
        engine::Application::ResetForTests();
        engine::PlayerPrefs::Open(preferences);
        if (beforeStart)
            beforeStart();
        engine::Screen::SetSize(1920, 1080);
        ::unsetenv("QB_SERVER_HOST");
        ::setenv("QB_SERVER_PORT", std::to_string(port).c_str(), 1);
        const char* arguments[] { "quillbrook" };
        const CommandLine options(1, arguments);
        Client(options).StartUp();
        ::unsetenv("QB_SERVER_PORT");
        EXPECT_EQ(engine::SeamBase::Unset(), std::vector<std::string> {}) << "the client's start-up left these unanswered";
        _running = true;
        _heldFor.clear();
        Frame();
    }

    // Ends the run: every object is destroyed and the engine is reset.
    void Stop()
    {
        if (!_running)
            return;
        _running = false;
        engine::EventSystem::Reset();
        engine::Application::ResetForTests();
        engine::Screen::Reset();
    }

    // Runs frames until the condition holds, for at most `seconds` of the client's clock.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 600)
    {
        const double end = engine::Time::RealTime() + seconds;
        const auto wallLimit = std::chrono::steady_clock::now() + WallLimit;
        while (!condition()) {
            if (engine::Time::RealTime() + 1e-9 >= end || std::chrono::steady_clock::now() > wallLimit)
                return false;
            if (!HandleArrivals() && !(serverAnswers && serverAnswers()))
                clock.Step();
        }
        return true;
    }

    // Runs the client's clock on by this many seconds, handling what the server sends.
    void RunFor(double seconds)
    {
        RunUntil([] { return false; }, seconds);
    }

    // The lobby opens its first-launch popups (the daily bonus, the leagues) one after
    // another a moment after it appears; the player closes each by its buttons.
    void CloseFirstLaunchPopups()
    {
        const auto* navigator = Navigator();
        auto openPopup = [&]() -> std::optional<ViewKey> {
            for (ViewKey key : { ViewKey::DailyBonus, ViewKey::WelcomeToLeagues, ViewKey::LeagueResult })
                if (navigator->IsOpen(key))
                    return key;
            return std::nullopt;
        };
        for (int popup = 0; popup < 3; ++popup) {
            std::optional<ViewKey> open;
            if (!RunUntil([&] { return (open = openPopup()).has_value(); }, LobbyManager::FirstLaunchQueueDelay + 1))
                return;
            ClosePopup(*open);
        }
    }

    // Taps the popup's way out (collecting first where it offers that) until it has left.
    void ClosePopup(ViewKey key)
    {
        const auto* navigator = Navigator();
        auto* view = navigator->Find(key)->Owner();
        auto activeButton = [&]() -> engine::GameObject* {
            for (const char* name : { "Close", "Continue", "Collect" })
                if (auto* button = FindObject(view, name); button && button->ActiveInHierarchy())
                    return button;
            return nullptr;
        };
        while (navigator->IsOpen(key)) {
            engine::GameObject* button = nullptr;
            ASSERT_TRUE(RunUntil([&] { return (button = activeButton()) || !navigator->IsOpen(key); }, 10))
                << ViewKeyName(key) << " offers no way out";
            if (!button)
                return;
            TapAt(ScreenCenterOf(button));
            ASSERT_TRUE(RunUntil([&] { return !navigator->IsOpen(key) || activeButton() != button; }, 10))
                << "tapping " << button->Name() << " on " << ViewKeyName(key) << " did nothing";
        }
    }

    // Leaves the table as the player does: the menu's Leave, then the prompt's while a game
    // runs; returns once the lobby is open.
    void LeaveTheTable()
    {
        auto active = [](engine::GameObject* within, const char* name) -> engine::GameObject* {
            auto* object = within ? FindObject(within, name) : FindObject(name);
            return object && object->ActiveInHierarchy() ? object : nullptr;
        };
        ASSERT_TRUE(RunUntil([&] { return active(nullptr, "Menu"); }, 10)) << "the table shows no menu";
        TapAt(ScreenCenterOf(active(nullptr, "Menu")));
        auto* menu = FindObject("TableMenu");
        ASSERT_TRUE(menu && RunUntil([&] { return active(menu, "Leave"); }, 10)) << "the menu offers no Leave";
        RunFor(0.6); // the menu slides in
        TapAt(ScreenCenterOf(active(menu, "Leave")));
        auto* prompt = FindObject("LeavePrompt");
        ASSERT_NE(prompt, nullptr) << "the table has no leave prompt";
        ASSERT_TRUE(RunUntil([&] { return Navigator()->IsOpen(ViewKey::Lobby) || active(prompt, "Leave"); }, 10));
        if (!Navigator()->IsOpen(ViewKey::Lobby)) {
            RunFor(0.6); // the prompt pops in
            TapAt(ScreenCenterOf(active(prompt, "Leave")));
        }
        ASSERT_TRUE(RunUntil([&] { return Navigator()->IsOpen(ViewKey::Lobby); }, 10)) << "leaving the table did not reach the lobby";
    }

    // Handles what the server sends, in frames that keep the clock still, until the
    // condition holds: for an answer the test knows is coming but the client does not
    // await, so that a slow receive thread never lets the clock run ahead of it.
    bool HandleArrivalsUntil(const std::function<bool()>& condition)
    {
        const auto wallLimit = std::chrono::steady_clock::now() + ServerGrace;
        while (!condition()) {
            if (!engine::MainThread::WaitForWork(wallLimit))
                return false;
            Frame();
        }
        return true;
    }

    // One frame that does not move the clock.
    static void Frame() { engine::Application::Step(0); }

    NetworkManager* Network() const { return NetworkManager::Instance(); }
    ViewManager* Navigator() const { return ViewManager::Instance(); }

    // Runs before the client starts, after the preference file is open: the device's
    // services and stored preferences a test gives the run.
    std::function<void()> beforeStart;
    // For a run against an in-process server: waits, with the clock still, for the
    // server's answers to everything the client has written; true when one has arrived
    // to be handled before the clock moves. So a slow server thread on a busy machine
    // never lets the client's turn timer run out under a move that is on its way.
    std::function<bool()> serverAnswers;
    engine::ManualClock clock;

    // How long the clock holds, once per awaited reply, for the server to answer.
    static constexpr std::chrono::seconds ServerGrace { 5 };
    // Only stops a broken test.
    static constexpr std::chrono::seconds WallLimit { 120 };

private:
    // Handles what has arrived in a frame that keeps the clock still; true when it did.
    // While the client awaits something new from the server, waits for it first.
    bool HandleArrivals()
    {
        const std::string awaited = Awaited();
        auto deadline = std::chrono::steady_clock::now();
        if (!awaited.empty() && awaited != _heldFor) {
            _heldFor = awaited;
            deadline += ServerGrace;
        }
        if (awaited.empty())
            _heldFor.clear();
        if (!engine::MainThread::WaitForWork(deadline))
            return false;
        Frame();
        // The awaited answer came: the next thing awaited gets its own grace.
        if (Awaited() != awaited)
            _heldFor.clear();
        return true;
    }

    // What the client awaits from the server, empty when nothing.
    std::string Awaited() const
    {
        auto* network = Network();
        if (!network)
            return {};
        if (!network->AwaitedReply().empty())
            return "reply " + network->AwaitedReply();
        if (network->IsSocketConnected() && !network->IsConnected())
            return "connection";
        // A connect under way takes wall-clock time the client's timers must not overtake.
        if (network->IsConnecting())
            return "connect";
        return {};
    }

    std::string _heldFor;
    bool _running { false };
};

}
