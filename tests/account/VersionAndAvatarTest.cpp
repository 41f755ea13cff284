/*
 * Checks two separate subjects, the version gate and the avatar catalogue. The version comparison
 * is tested first as a plain function on two strings, and later through a manager that reads the
 * server's requirements and opens an alert. The avatar tests go the same way, from parsing a list
 * to a manager that looks up avatars and their sprites. Both fixtures that use the engine reset
 * the application before and after a test, because the managers are shared instances.
 */
#include "account/AvatarData.h"
#include "account/VersionManager.h"
#include "engine/Debug.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase {
    const char* version;
    std::optional<std::string> required;
    bool passes;
};

class VersionComparisonTest : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionComparisonTest, ComparesNumbersPartByPart)
{
    const auto& c = GetParam();
    EXPECT_EQ(qb::VersionManager::CanPlay(c.version, c.required), c.passes);
}

// The first differing part decides: 1.10.0 against 1.9.5 is settled by 10 over 9, where a text
// comparison would put "1.10" first. A missing or empty requirement lets the player in, but one
// that is present and cannot be read as three numbers keeps the player out, and so does an
// unreadable installed version.
INSTANTIATE_TEST_SUITE_P(Cases, VersionComparisonTest,
    testing::Values(VersionCase { "1.10.0", "1.9.5", true }, // numbers, not text
        VersionCase { "1.2.3", "1.2.3", true }, VersionCase { "1.2.3", "1.2.4", false },
        VersionCase { "1.2.3", "1.3.0", false }, VersionCase { "2.0.0", "1.99.99", true },
        VersionCase { "1.2.3", "1.2", false }, // two parts
        VersionCase { "1.2", "1.2.0", false }, VersionCase { "1.2.3", "", true },
        VersionCase { "1.2.3", std::nullopt, true }, VersionCase { "1..3", "1.2.3", false },
        VersionCase { "1.2.3", "1.x.3", false }));

TEST(VersionComparison, NonNumericPartIsLoggedAsError)
{
    engine::ConsoleCapture console;
    // The result alone looks the same as for a version that is too old. The log entry, with the
    // installed version first and the required one second, is what tells them apart.
    EXPECT_FALSE(qb::VersionManager::CanPlay("1.2.3", std::string("1.x.3")));
    EXPECT_TRUE(console.Contains(engine::LogLevel::Error, "Exception at canPlay 1.2.3 : 1.x.3"));
}

TEST(AvatarData, ParsesUntilTheFirstMalformedEntry)
{
    engine::ConsoleCapture console;
    auto avatars = qb::AvatarData::FromJArray(nlohmann::json::parse(R"([
        {"id": 3, "texture_name": "Fox", "price": 10, "price_currency": "gem", "order": 1},
        {"id": 4, "texture_name": "Owl", "price": "ten", "price_currency": "gem", "order": 2},
        {"id": 5, "texture_name": "Cat", "price": 0, "price_currency": "chip", "order": 3}])"));
    // The second entry has text where the price should be a number. Parsing stops there and keeps
    // what it had, so the valid third entry is lost too.
    ASSERT_EQ(avatars.size(), 1u);
    EXPECT_EQ(avatars[0].SpriteName, "Fox");
    // Either log level is accepted; what matters is that the bad entry is not dropped in silence.
    EXPECT_GE(console.Count(engine::LogLevel::Exception) + console.Count(engine::LogLevel::Error), 1u);
}

TEST(AvatarData, DefaultAvatar)
{
    auto avatar = qb::AvatarData::CreateDefault();
    // The id -1 is also what a newly constructed UserManager holds as its avatar, so a player
    // without a choice gets this one.
    EXPECT_EQ(avatar.Id, -1);
    EXPECT_EQ(avatar.SpriteName, "Avatar-Default");
    EXPECT_EQ(avatar.PriceCurrency, "USD");
    EXPECT_EQ(avatar.Order, -1);
}

}

#include "account/AvatarManager.h"
#include "engine/Application.h"
#include "engine/Resources.h"

namespace {

class AvatarManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes before the registrations, so that the manager, first used in the test
        // body, meets a fresh application and the sprites of this test.
        engine::Application::ResetForTests();
        engine::Resources::RegisterSprite({ "Avatar-Default", qb::AvatarManager::DefaultSpritePath, 128, 128 });
        for (int id = 1; id <= 12; ++id)
            engine::Resources::RegisterSprite({ "Avatar-" + std::to_string(id), "Sprites/Avatars/Avatar-" + std::to_string(id), 128, 128 });
    }
    void TearDown() override
    {
        engine::Resources::Clear();
        engine::Application::ResetForTests();
    }

    // Builds a server reply with ids from 1 to count and a price of ten times the id, so that a
    // lookup can be checked by its price: avatar 7 costs 70. SetUp registers pictures for ids 1 to
    // 12, so a larger count would name textures that have none.
    static nlohmann::json Catalogue(int count)
    {
        auto array = nlohmann::json::array();
        for (int id = 1; id <= count; ++id)
            array.push_back({ { "id", id }, { "texture_name", "Avatar-" + std::to_string(id) }, { "price", 10 * id },
                { "price_currency", "gem" }, { "order", id } });
        return array;
    }
};

TEST_F(AvatarManagerTest, CatalogueHoldsTheDefaultFirst)
{
    auto* avatars = qb::AvatarManager::Instance();
    // Before the first reply there is no list at all, which callers must tell apart from an empty
    // one.
    EXPECT_FALSE(avatars->AvatarList());
    engine::ConsoleCapture console;
    avatars->Authorized(Catalogue(12));
    ASSERT_TRUE(avatars->AvatarList());
    // Twelve entries from the server plus the default, which the manager itself puts in front.
    EXPECT_EQ(avatars->AvatarList()->size(), 13u);
    EXPECT_EQ(avatars->AvatarList()->front().Id, -1);
    EXPECT_TRUE(console.ContainsText("There are 13 avatars."));
    EXPECT_EQ(avatars->GetAvatarWithId(7).Price, 70);
    EXPECT_EQ(avatars->GetSpriteForAvatar(7)->name, "Avatar-7");
}

TEST_F(AvatarManagerTest, UnknownIdGivesTheDefaultAvatarAndPicture)
{
    auto* avatars = qb::AvatarManager::Instance();
    EXPECT_EQ(avatars->GetAvatarWithId(3).SpriteName, "Avatar-Default"); // before any reply
    avatars->Authorized(Catalogue(2));
    auto avatar = avatars->GetAvatarWithId(99);
    EXPECT_EQ(avatar.Id, -1);
    EXPECT_EQ(avatar.SpriteName, "Avatar-Default");
    EXPECT_EQ(avatars->GetSpriteForAvatar(99), avatars->DefaultAvatarSprite());
    // Rules out that the comparison above passed because both sprites were null.
    ASSERT_NE(avatars->DefaultAvatarSprite(), nullptr);
}

TEST_F(AvatarManagerTest, MalformedEntryEndsTheCatalogueThere)
{
    auto catalogue = Catalogue(3);
    // Index 1 is the avatar with id 2. The default and id 1 remain, giving two, and id 3 is gone
    // although it is complete.
    catalogue[1].erase("order");
    qb::AvatarManager::Instance()->Authorized(catalogue);
    EXPECT_EQ(qb::AvatarManager::Instance()->AvatarList()->size(), 2u);
}

}

#include "engine/ManualClock.h"
#include "engine/ui/Canvas.h"
#include "foundation/MobileDeviceHelper.h"
#include "foundation/ViewExtras.h"
#include "platform/StorePage.h"
#include "ui/ViewManager.h"

namespace {

// The least a view needs for the view manager to open it under the alert's key. It draws nothing;
// the tests read the extras it was opened with.
class AlertScreen final : public qb::View {
public:
    void Initialize() override {}
    void Reopened() override {}
};

struct PromptCase {
    const char* name;
    const char* appVersions;
    bool canPlay;
    const char* prompt; // title of the alert, or null for none
    bool closable;
    // Placed last with a default, so that the Android rows can leave it out.
    qb::RunningPlatform platform { qb::RunningPlatform::Android };
};

class VersionPromptTest : public testing::TestWithParam<PromptCase> {
protected:
    void SetUp() override
    {
        engine::Application::ResetForTests();
        // Set after the reset, on the instance the test will use. All the requirements in the
        // cases below are measured against this 1.2.3.
        qb::VersionManager::Instance()->InstalledVersion = "1.2.3";
        qb::MobileDeviceHelper::SetCurrent(GetParam().platform);
        platform::StorePage::Install(store);
        auto* ui = engine::GameObject::Create("UI");
        navigator = ui->AddComponent<qb::ViewManager>();
        auto* popups = engine::GameObject::Create("Popups", ui);
        popups->AddComponent<engine::Canvas>()->SetSortingOrder(1);
        auto* alert = engine::GameObject::Create("Alert", popups)->AddComponent<AlertScreen>();
        alert->SetKey(qb::ViewKey::Alert);
        navigator->AddView(alert);
        // One frame lets the newly built objects come up before a test asks for the alert.
        engine::ManualClock().Step();
    }
    void TearDown() override
    {
        engine::Application::ResetForTests();
        // The platform and the store page are static settings that the application reset is not
        // relied on to restore, so they are put back by hand.
        qb::MobileDeviceHelper::SetCurrent(qb::RunningPlatform::Desktop);
        platform::StorePage::Install(nullptr);
    }

    // Returns null when the alert is closed, and also when its extras are of another type, since
    // the pointer form of any_cast does not throw. The result points into the view, so it must not
    // be used after the view's extras are replaced.
    const qb::AlertExtras* Shown() const
    {
        if (!navigator->IsOpen(qb::ViewKey::Alert))
            return nullptr;
        return std::any_cast<qb::AlertExtras>(&navigator->Find(qb::ViewKey::Alert)->Extras());
    }

    std::shared_ptr<platform::LocalStorePage> store { std::make_shared<platform::LocalStorePage>() };
    qb::ViewManager* navigator { nullptr };
};

TEST_P(VersionPromptTest, PromptsWhenBehindAndStopsBelowTheMinimum)
{
    const auto& c = GetParam();
    auto* versions = qb::VersionManager::Instance();
    versions->Authorized(nlohmann::json::parse(c.appVersions));
    EXPECT_EQ(versions->CanPlay(), c.canPlay);
    const auto* alert = Shown();
    // With no prompt expected, the test ends here, as there is no alert whose button could be
    // pressed.
    if (!c.prompt) {
        EXPECT_EQ(alert, nullptr);
        return;
    }
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Title, c.prompt);
    EXPECT_EQ(alert->IsClosable, c.closable);
    EXPECT_EQ(alert->AcceptLabel, "UPDATE");
    // Calls what the update button would call; the local store page counts how often it was
    // opened.
    alert->AcceptCallback();
    EXPECT_EQ(store->Opened(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionPromptTest,
    testing::Values(PromptCase { "UpToDate", R"({"android": {"latest": "1.2.3", "min": "1.0.0"}})", true, nullptr, true },
        PromptCase { "BehindLatest", R"({"android": {"latest": "1.2.4", "min": "1.2.3"}})", true, "Update Available", true },
        PromptCase { "BelowMinimum", R"({"android": {"latest": "1.4.0", "min": "1.3.0"}})", false, "Update Required", false },
        PromptCase { "MalformedMinimum", R"({"android": {"min": "1.2"}})", false, "Update Required", false },
        PromptCase { "NoRequirements", R"({})", true, nullptr, true },
        PromptCase { "OnlyIosBehind", R"({"ios": {"min": "9.0.0"}})", true, nullptr, true },
        PromptCase { "IosBehind", R"({"android": {"min": "9.0.0"}, "ios": {"latest": "1.3.0"}})", true, "Update Available",
            true, qb::RunningPlatform::Ios }),
    [](const auto& info) { return std::string(info.param.name); });

}
