#pragma once

#include "ScreenFixture.h"
#include "engine/BuildScope.h"
#include "engine/ui/RectTransform.h"

namespace qb::test {

// Screens' widgets on the page canvas: Build runs the builder inside a build scope, as a
// scene would, and steps one frame so that every widget has started.
class WidgetTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        AddScreens();
        Register();
        _board = engine::RectTransform::CreateObject("Board", FindObject("Page Canvas"));
        _board->Stretch();
    }

    // Screens the widgets open, added before the navigator registers them.
    virtual void AddScreens() {}

    // A screen that only remembers what it was opened with.
    class StubScreen final : public View {
    public:
        void Initialize() override {}
        void Reopened() override {}
    };

    StubScreen* AddStub(ViewKey key)
    {
        return AddScreen([key](engine::GameObject* canvas) {
            auto* screen = engine::RectTransform::CreateObject(ViewKeyName(key), canvas)->Owner()->AddComponent<StubScreen>();
            screen->SetKey(key);
            return screen;
        });
    }

    template <class Builder>
    auto Build(Builder build)
    {
        decltype(build(_board->Owner())) built;
        {
            engine::BuildScope scope;
            built = build(_board->Owner());
        }
        Step();
        return built;
    }

    engine::GameObject* Board() const { return _board->Owner(); }

private:
    engine::RectTransform* _board { nullptr };
};

}
