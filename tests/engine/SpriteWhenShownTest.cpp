/*
 * Checks that a picture attached to an object is made only when that object is first shown, and
 * then once. Each test attaches a counting maker, hides or shows the object around a frame, and
 * compares the count with the sprite that arrived. The build scope matters in the first two tests,
 * as it lets objects be put together and hidden before they count as shown.
 */
#include "engine/BuildScope.h"
#include "engine/SpriteRenderer.h"
#include "engine/SpriteWhenShown.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Hides a screen in its first frame, as the navigator hides every screen it registers.
class HidesAtStart final : public Component {
public:
    // Must be set before the first frame, because Start uses it unchecked.
    GameObject* screen { nullptr };

protected:
    void Start() override { screen->SetActive(false); }
};

class SpriteWhenShownTest : public qb::test::EngineTest {
protected:
    // The maker holds a pointer to the fixture, so it may only run while the test does. Its count
    // tells a picture kept from one drawn again.
    SpriteWhenShown::Maker Counted()
    {
        return [this] {
            ++drawn;
            auto sprite = std::make_shared<Sprite>();
            sprite->name = "felt";
            return std::shared_ptr<const Sprite>(sprite);
        };
    }

    int drawn { 0 };
};

TEST_F(SpriteWhenShownTest, AScreenBuiltHiddenDrawsItsPictureOnceWhenFirstShown)
{
    GameObject* screen = nullptr;
    SpriteRenderer* felt = nullptr;
    {
        BuildScope scope;
        screen = Transform::CreateObject("Screen")->Owner();
        felt = Transform::CreateObject("Felt", screen->GetComponent<Transform>())->Owner()->AddComponent<SpriteRenderer>();
        // Attached while the screen is still active. The count must stay 0 because the screen is
        // hidden before the scope closes.
        SpriteWhenShown::Attach(felt->Owner(), Counted());
        screen->SetActive(false);
    }
    Step();
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(felt->GetSprite(), nullptr);

    // No step follows, so showing the parent must itself bring the picture to the child.
    screen->SetActive(true);
    ASSERT_NE(felt->GetSprite(), nullptr);
    EXPECT_EQ(felt->GetSprite()->name, "felt");
    screen->SetActive(false);
    screen->SetActive(true);
    EXPECT_EQ(drawn, 1) << "shown again, the picture is kept";
}

TEST_F(SpriteWhenShownTest, AScreenHiddenInItsFirstFrameDrawsOnlyWhenShownAndAScreenLeftShownDrawsBeforeItsFirstFrameEnds)
{
    GameObject* hidden = nullptr;
    SpriteRenderer* hiddenFelt = nullptr;
    SpriteRenderer* shownFelt = nullptr;
    {
        BuildScope scope;
        auto* navigator = GameObject::Create("Navigator")->AddComponent<HidesAtStart>();
        hidden = Transform::CreateObject("Hidden Screen")->Owner();
        navigator->screen = hidden;
        hiddenFelt = Transform::CreateObject("Felt", hidden)->Owner()->AddComponent<SpriteRenderer>();
        SpriteWhenShown::Attach(hiddenFelt->Owner(), Counted());
        shownFelt = Transform::CreateObject("Shown Felt")->Owner()->AddComponent<SpriteRenderer>();
        SpriteWhenShown::Attach(shownFelt->Owner(), Counted());
    }
    // Both felts are active when the scope closes, so drawing there would be too early. Within
    // this one frame the navigator's Start hides its screen first, and then only the felt still
    // shown is drawn, which makes the count 1.
    Step();
    EXPECT_EQ(hiddenFelt->GetSprite(), nullptr);
    EXPECT_NE(shownFelt->GetSprite(), nullptr);
    EXPECT_EQ(drawn, 1);
    hidden->SetActive(true);
    EXPECT_NE(hiddenFelt->GetSprite(), nullptr) << "drawn as it is shown, before the frame that shows it is drawn";
}

TEST_F(SpriteWhenShownTest, AnImageAlreadyShownGetsItsPictureAtOnce)
{
    auto* image = RectTransform::CreateObject("Picture")->Owner()->AddComponent<Image>();
    // This frame makes the image count as shown, so Attach has nothing to wait for and must set
    // the sprite before it returns. It also shows that an Image is served like a SpriteRenderer.
    Step();
    SpriteWhenShown::Attach(image->Owner(), Counted());
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(drawn, 1);
}

}
}
