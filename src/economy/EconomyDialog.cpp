/*
 * Builds the shared shell of a modal dialog and returns its root and panel, leaving the caller to
 * fill the panel with its own widgets.
 */
#include "economy/EconomyDialog.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "lobby/LobbyWidgets.h"
#include "ui/PanelAnimation.h"
#include "ui/WidgetFactory.h"

namespace qb {

EconomyDialog BuildEconomyDialog(engine::GameObject* canvas, const char* name, engine::Vector2 size, float frameWidth)
{
    auto* root = WidgetFactory::ScreenRoot(name, canvas)->Owner();
    auto* backdrop = WidgetFactory::Backdrop(root);
    auto* panel = LobbyWidgets::FramedPanel("Panel", root, { 0.5f, 0.5f }, { 0, 0 }, size, LobbyPalette::Felt, LobbyPalette::Gold, frameWidth);
    auto* animation = root->AddComponent<PanelAnimation>();
    // The backdrop fades through a group of its own, apart from the panel, which is the animated
    // content.
    animation->_modal = WidgetFactory::FadeGroup(backdrop->Owner());
    animation->_content = panel;
    return { root, panel };
}

}
