/*
 * Checks how the main camera follows virtual cameras and converts between world units and screen
 * pixels. Each conversion case creates three virtual cameras, makes one live by priority, runs a
 * frame so the camera takes over its position and size, and then maps a point both ways. The other
 * tests cover the blend from one set-up to another and the choice of main camera. Screen size and
 * blend time have to be set before the frame that applies them.
 */
#include "engine/Time.h"
#include "engine/VirtualCamera.h"
#include "engine/WorldFixture.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

// A world point and the pixel it must land on, with pixels counted from the bottom left: at 1920
// by 1080, five units above the centre is y 1080.
struct ConversionCase {
    const char* name;
    int width, height;
    int setup;                 // which of the table's three set-ups is live
    Vector3 world;
    Vector2 screen;
};

// Three set-ups as a table keeps them: default, zoomed on the hand, and the throw.
constexpr float Sizes[] = { 5, 3, 6 };
// All three stand at z -10, so points on the plane z 0 lie 10 units in front of the camera.
constexpr Vector3 Eyes[] = { { 0, 0, -10 }, { 0, -2, -10 }, { 1, 1, -10 } };

void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.name; }

class CameraConversionTest : public WorldTest, public testing::WithParamInterface<ConversionCase> {};

TEST_P(CameraConversionTest, WorldAndScreenPointsMapBothWays)
{
    const auto& c = GetParam();
    Screen::SetSize(c.width, c.height);
    // Without a blend the camera cuts to the live set-up, so the single frame below is enough.
    camera->SetBlendSeconds(0);
    for (int i = 0; i < 3; ++i) {
        auto* setup = Transform::CreateObject("Setup " + std::to_string(i));
        setup->SetPosition(Eyes[i]);
        auto* virtualCamera = setup->Owner()->AddComponent<VirtualCamera>();
        virtualCamera->SetOrthographicSize(Sizes[i]);
        // The highest priority goes live: 20 against 10 for the other two.
        virtualCamera->SetPriority(i == c.setup ? 20 : 10);
    }
    Step();

    Vector3 screen = camera->WorldToScreenPoint(c.world);
    EXPECT_NEAR(screen.x, c.screen.x, 0.01f) << c.name;
    EXPECT_NEAR(screen.y, c.screen.y, 0.01f) << c.name;
    // The third screen value is the distance from the camera, which the way back needs as its
    // depth: 10 returns to the plane z 0.
    EXPECT_NEAR(screen.z, c.world.z + 10, 1e-4f);
    Vector3 back = camera->ScreenToWorldPoint({ c.screen.x, c.screen.y, 10 });
    EXPECT_NEAR(back.x, c.world.x, 1e-3f) << c.name;
    EXPECT_NEAR(back.y, c.world.y, 1e-3f) << c.name;
    EXPECT_NEAR(back.z, 0, 1e-4f);
}

// The orthographic size is half the visible height. Size 3 shows 6 units, so 1080 pixels give 180
// a unit; size 6 gives 90. In the throwing case the point (1, 7) is 6 units above the eye at (1,
// 1): 540 + 6 * 90 = 1080.
INSTANTIATE_TEST_SUITE_P(SizesAspectsAndSetups, CameraConversionTest,
    testing::Values(
        // 1080 pixels over 10 units: 108 a unit, origin at the centre.
        ConversionCase { "16:9 default centre", 1920, 1080, 0, { 0, 0, 0 }, { 960, 540 } },
        ConversionCase { "16:9 default corner", 1920, 1080, 0, { -960 / 108.0f, 5, 0 }, { 0, 1080 } },
        ConversionCase { "16:9 zoomed", 1920, 1080, 1, { 1, -2, 0 }, { 960 + 180, 540 } },
        ConversionCase { "16:9 throwing", 1920, 1080, 2, { 1, 7, 0 }, { 960, 1080 } },
        ConversionCase { "720p default", 1280, 720, 0, { 2, -1, 0 }, { 640 + 144, 360 - 72 } },
        // A 4:3 screen shows the same height and less width.
        ConversionCase { "4:3 default", 1024, 768, 0, { 5, 5, 0 }, { 512 + 384, 768 } },
        ConversionCase { "4:3 zoomed", 1024, 768, 1, { -3, 1, 0 }, { 128, 768 } },
        ConversionCase { "16:10 throwing", 1280, 800, 2, { 1 + 7.5f, 1 - 6, 0 }, { 1140, 0 } },
        // Portrait: tall and narrow.
        ConversionCase { "portrait default", 1080, 1920, 0, { 2.8125f, 0, 0 }, { 540 + 540, 960 } }),
    [](const testing::TestParamInfo<ConversionCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "16:9 zoomed" becomes
        // "16_9_zoomed". Case names must still differ after this.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST_F(WorldTest, SwitchingSetUpsBlendsTheViewAndEndsOnTheNewOne)
{
    camera->SetBlendSeconds(0.5f);
    auto* first = Transform::CreateObject("Default")->Owner()->AddComponent<VirtualCamera>();
    first->SetOrthographicSize(5);
    Step();
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5);   // the first set-up is a cut

    auto* zoomed = Transform::CreateObject("Zoomed");
    zoomed->SetPosition({ 0, -2, 0 });
    zoomed->Owner()->AddComponent<VirtualCamera>()->SetOrthographicSize(3);
    // Halfway through the half-second blend the size must be well between 5 and 3; the loose
    // bounds leave the curve's shape open.
    Step(15);   // a quarter of a second at 60 frames
    EXPECT_GT(camera->OrthographicSize(), 3.2f);
    EXPECT_LT(camera->OrthographicSize(), 4.8f);
    // 45 frames in all make 0.75 seconds, past the end of the blend.
    Step(30);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 3);
    EXPECT_NEAR(Transform::Of(camera->Owner())->Position().y, -2, 1e-5f);

    zoomed->Owner()->SetActive(false);   // back to the default one
    Step(40);
    EXPECT_FLOAT_EQ(camera->OrthographicSize(), 5);
}

TEST_F(WorldTest, TheMainCameraIsTheTaggedOne)
{
    auto* other = Transform::CreateObject("Other")->Owner()->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera);
    // The other camera takes over at once, without a frame in between, and with no camera left
    // Main gives null.
    Destroy(camera->Owner());
    EXPECT_EQ(Camera::Main(), other);
    Destroy(other->Owner());
    EXPECT_EQ(Camera::Main(), nullptr);
}

}
}
