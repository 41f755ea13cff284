#pragma once

#include "engine/Event.h"
#include "foundation/ViewExtras.h"
#include "ui/View.h"

#include <optional>

namespace engine {
class Button;
class GameObject;
class Text;
}

namespace qb {

class PanelAnimation;

// A modal panel with a title, a message, an accept button, and a decline and a close
// button when its record asks for them. Every button closes it through the panel's hide
// animation; accept and decline run their callback at once, without waiting for it.
class AlertView final : public View {
public:
    // Scene references, set by the builder.
    engine::Button* _buttonAccept { nullptr };
    engine::Button* _buttonDecline { nullptr };
    engine::Button* _buttonClose { nullptr };
    engine::Text* _textTitle { nullptr };
    engine::Text* _textMessage { nullptr };

    void Initialize() override {}
    // A second alert while one is visible is not shown: the visible one keeps its record.
    void Reopened() override {}

    void OnClickAccept();
    void onClickDecline();
    void OnClickClose();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fill();
    void Close();

    PanelAnimation* _panelAnimation { nullptr };
    engine::Text* _textBtnAccept { nullptr };
    engine::Text* _textBtnDecline { nullptr };
    std::optional<AlertExtras> _extras;
    engine::SubscriptionSet _buttonSubscriptions;
};

// Builds the alert's object tree under the canvas (inactive until the navigator opens it).
AlertView* BuildAlertView(engine::GameObject* canvas);

}
