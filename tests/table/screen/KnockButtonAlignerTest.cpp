// The knock value on a knock button that stands on the table's world: it sinks while
// the button is held and is back in place each time the button shows.
#include "engine/Transform.h"
#include "engine/WorldFixture.h"
#include "engine/WorldText.h"
#include "support/UiInput.h"
#include "table/screen/KnockButtonAligner.h"

#include <gtest/gtest.h>

namespace qb::test {
namespace {

class KnockButtonAligner3DTest : public engine::test::WorldTest {};

TEST_F(KnockButtonAligner3DTest, TheValueSinksWhileHeldAndIsBackInPlaceWhenTheButtonShowsAgain)
{
    auto* button = MakeCard("Knock", { 3, -2, 0 }, 5)->Owner();
    auto* value = engine::Transform::CreateObject("Value", button);
    value->SetLocalPosition({ 0.4f, 0.5f, 0 });
    auto* aligner = button->AddComponent<KnockButtonAligner3D>();
    aligner->_textKnockValue = value->Owner()->AddComponent<engine::WorldText>();
    Step();
    const engine::Vector3 resting { 0.4f, 0.5f, 0 };

    PressAtWorld({ 3, -2, 0 });
    EXPECT_FLOAT_EQ(value->LocalPosition().y, resting.y + aligner->_pressedYOffset);
    EXPECT_FLOAT_EQ(value->LocalPosition().x, resting.x);
    ReleaseAtWorld({ 3, -2, 0 });
    EXPECT_FLOAT_EQ(value->LocalPosition().y, resting.y);

    // Hidden while held: it shows again with the value in place.
    PressAtWorld({ 3, -2, 0 });
    button->SetActive(false);
    button->SetActive(true);
    EXPECT_FLOAT_EQ(value->LocalPosition().y, resting.y);
}

}
}
