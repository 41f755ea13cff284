#pragma once

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "support/EngineFixture.h"

#include <string>

namespace engine::test {

// An empty engine with an 800 x 600 screen and helpers to build canvases by hand.
class UiTest : public qb::test::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Screen::SetSize(800, 600);
    }

    static Canvas* MakeCanvas(std::string name, int sortingOrder = 0)
    {
        auto* rect = RectTransform::CreateObject(std::move(name));
        auto* canvas = rect->Owner()->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }

    // A flat image of `size` at `position`, measured from its parent's lower-left corner.
    static Image* MakeImage(std::string name, GameObject* parent, Vector2 position, Vector2 size)
    {
        auto* rect = RectTransform::CreateObject(std::move(name), parent);
        rect->Place({ 0, 0 }, position, size, { 0, 0 });
        return rect->Owner()->AddComponent<Image>();
    }
};

}
