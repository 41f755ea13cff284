#pragma once

#include "ui/View.h"

namespace engine {
class GameObject;
class Text;
}

namespace qb {

class ViewAnimation;

// A waiting panel with a message; its argument is the message text itself.
class LoaderView final : public View {
public:
    // Scene reference, set by the builder.
    engine::Text* textMessage { nullptr };

    void Initialize() override {}
    // A second message while the loader is visible is not shown.
    void Reopened() override {}
    // Plays the hide animation and hides the screen at its end; returns at once.
    void Close();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    void Fill();

    ViewAnimation* _viewAnimation { nullptr };
};

LoaderView* BuildLoaderView(engine::GameObject* canvas);

}
