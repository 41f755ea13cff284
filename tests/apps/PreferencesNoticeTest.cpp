/*
 * Runs the whole client for 30 frames on a preferences file without read permission, and checks
 * that an alert tells the player and that the file's contents survive. The render hook copies the
 * alert's title during the run, and the title is compared once Run has returned.
 */
#include "Client.h"
#include "CommandLine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "foundation/ViewExtras.h"
#include "support/EngineFixture.h"
#include "support/FilePermissions.h"
#include "ui/ViewManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class PreferencesNoticeTest : public qb::test::EngineTest {};

TEST_F(PreferencesNoticeTest, APreferencesFileThatCannotBeReadIsToldToThePlayer)
{
    // mkdtemp writes the unique name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/qb-notice-XXXXXX";
    const fs::path directory = mkdtemp(pattern);
    const fs::path file = directory / "prefs.json";
    std::ofstream(file) << R"({"device_id": "2f0c"})";
    fs::permissions(file, fs::perms::none);
    setenv("QB_SERVER_PORT", "1", 1); // nothing listens there
    {
        qb::test::FilePermissionsApply permissions;
        ASSERT_TRUE(permissions.Active());
        engine::PlayerPrefs::Open(file);
        const char* arguments[] = { "quillbrook", "--frames", "30" };
        qb::CommandLine options(3, arguments);
        std::string title;
        engine::Application::SetRenderHook([&] {
            auto* navigator = qb::ViewManager::Instance();
            // Looks only at frame 30, the last one requested. With no alert open then, title stays
            // empty and the comparison after the run fails.
            if (engine::Time::FrameCount() != 30 || !navigator || !navigator->IsOpen(qb::ViewKey::Alert))
                return;
            if (const auto* alert = std::any_cast<qb::AlertExtras>(&navigator->Find(qb::ViewKey::Alert)->Extras()))
                title = alert->Title;
        });
        EXPECT_EQ(qb::Client(options).Run(), 0);
        EXPECT_EQ(title, "Saved data not loaded");
    }
    unsetenv("QB_SERVER_PORT");
    // Read access has to return before the contents can be compared.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, R"({"device_id": "2f0c"})");
    engine::PlayerPrefs::Open(directory / "closed.json");
    fs::remove_all(directory);
}

}
