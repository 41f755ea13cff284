#pragma once

#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "support/EngineFixture.h"
#include "support/UiInput.h"
#include "ui/ViewManager.h"

#include <cmath>
#include <functional>
#include <vector>

namespace qb::test {

// A navigator with a page and a popup canvas on a 1920 x 1080 screen. Screens are built
// with AddScreen (inside a build scope, as the first scene builds them) and registered by
// Register, which steps one frame. Seconds() steps the manual clock by whole frames.
class ScreenTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
        auto* root = engine::GameObject::Create("UI");
        _navigator = root->AddComponent<ViewManager>();
        _pages = MakeCanvas("Page Canvas", 0, root);
        _popups = MakeCanvas("Popup Canvas", 1, root);
        _hiddenSubscription = View::OnViewHidden.Subscribe([this](ViewKey key) { hidden.push_back(key); });
    }

    void TearDown() override
    {
        _hiddenSubscription.Reset();
        EngineTest::TearDown();
    }

    template <class Builder>
    auto AddScreen(Builder build, bool popup = true)
    {
        engine::BuildScope scope;
        auto* view = build(popup ? _popups : _pages);
        _navigator->AddView(view);
        return view;
    }

    void Register()
    {
        Step();
        hidden.clear();
    }

    void Seconds(double seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }

    ViewManager& Navigator() { return *_navigator; }

    std::vector<ViewKey> hidden;

private:
    static engine::GameObject* MakeCanvas(const char* name, int order, engine::GameObject* parent)
    {
        auto* rect = engine::RectTransform::CreateObject(name, parent);
        rect->Owner()->AddComponent<engine::Canvas>()->SetSortingOrder(order);
        return rect->Owner();
    }

    ViewManager* _navigator { nullptr };
    engine::GameObject* _pages { nullptr };
    engine::GameObject* _popups { nullptr };
    engine::Subscription _hiddenSubscription;
};

}
