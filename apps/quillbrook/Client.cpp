/*
 * Runs the client from the first log line to the exit code. Run opens the display first, then
 * sound, then calls StartUp for the wiring and the first scene and Loop for the frames. The
 * display's Finish comes after the loop, so a screenshot shows the state the last frame left, and
 * before Shutdown, while the scene it draws is still up.
 */
#include "Client.h"

#include "Display.h"
#include "FirstScene.h"
#include "SoundStartup.h"
#include "StandardScreens.h"
#include "Wiring.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/SceneManager.h"
#include "foundation/Bootstrapper.h"
#include "platform/MailComposer.h"

#ifdef QB_HAVE_ART
#include "engine/art/Art.h"
#include "table/screen/art/SocialArt.h"
#endif

namespace qb {

namespace {

constexpr double FixedFrameSeconds = 1.0 / 60;

}

int Client::Run()
{
    engine::Debug::Log("Quillbrook starting");
    Display display(_options.Screenshot());
    StartSoundOutput(Display::DesktopAvailable() && !_options.Screenshot());
    if (Display::DesktopAvailable() && !_options.Screenshot())
        platform::MailComposer::Install(std::make_shared<platform::DesktopMailComposer>());
#ifdef QB_HAVE_ART
    // The pictures are drawn only for a run that shows them: a window or a screenshot.
    if (_options.Screenshot() || Display::DesktopAvailable()) {
        engine::Art::RegisterAll();
        SocialArt::RegisterAll();
    }
#endif
    StartUp();
    Loop();
    bool shown = display.Finish();
    engine::Application::Quit();
    engine::Application::Shutdown();
    StopSoundOutput();
    engine::Debug::Log("Quillbrook stopped");
    // A refused start screen wins over a failed screenshot: 2 for the first, 1 for the second, 0
    // otherwise.
    if (StartScreenRefused())
        return 2;
    return shown ? 0 : 1;
}

void Client::StartUp()
{
    WireClient();
    ShowAtStart(_options.ShowAtStart() ? StartScreenFromName(*_options.ShowAtStart()) : std::nullopt);
    if (_options.ListScreens())
        ListScreensAtStart();
    // A standard exception here is logged and start-up goes on, so the first scene is loaded even
    // after a failed step.
    try {
        Bootstrapper::Execute();
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "Start-up before the first scene");
    }
    engine::SceneManager::LoadScene(FirstSceneName, BuildFirstScene);
    try {
        AfterSceneLoader::Execute();
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "Start-up after the first scene");
    }
}

void Client::Loop()
{
    // A fixed step makes the run independent of the machine's speed: 60 frames advance the client
    // by one second. Zero frames run none, and a quit ends the count early.
    if (auto frames = _options.Frames()) {
        for (long i = 0; i < *frames && !engine::Application::IsQuitting(); ++i)
            engine::Application::Step(FixedFrameSeconds);
        return;
    }
    engine::Application::Run();
}

}
