#include "FirstScene.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

struct WindowCase {
    int width;
    int height;
    float unitsWide;
    float unitsHigh;
};

class ScreenCanvasTest : public qb::test::EngineTest, public testing::WithParamInterface<WindowCase> {};

// The screens are laid out for 1920x1080: a smaller or larger window of that shape shows the
// same layout scaled, and a squarer one keeps all of it on screen with room to spare.
TEST_P(ScreenCanvasTest, TheLayoutKeepsItsReferenceUnitsInAnyWindow)
{
    engine::Screen::SetSize(GetParam().width, GetParam().height);
    auto* canvas = qb::MakeScreenCanvas("Canvas", 0);
    Step();
    auto rect = engine::RectTransform::Of(canvas)->GetRect();
    EXPECT_NEAR(rect.width, GetParam().unitsWide, 0.5f);
    EXPECT_NEAR(rect.height, GetParam().unitsHigh, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenCanvasTest,
    testing::Values(WindowCase { 1920, 1080, 1920, 1080 }, WindowCase { 1728, 972, 1920, 1080 },
        WindowCase { 1280, 720, 1920, 1080 }, WindowCase { 3840, 2160, 1920, 1080 },
        WindowCase { 1440, 1080, 1920, 1440 }, WindowCase { 2560, 1080, 2560, 1080 }));

}
