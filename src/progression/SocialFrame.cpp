/*
 * Builds the object tree of a popup and returns plain pointers to the parts its owner will use.
 * The backdrop and the panel are siblings under the root, each with its own CanvasGroup, so they
 * can be faded separately.
 */
#include "progression/SocialFrame.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qb {

using W = LobbyWidgets;
using P = LobbyPalette;

SocialFrame SocialFrame::Build(const std::string& name, engine::GameObject* canvas, engine::Vector2 size,
    const std::string& title)
{
    SocialFrame frame;
    frame.root = engine::RectTransform::CreateObject(name, canvas);
    frame.root->Stretch();
    auto* backdrop = engine::RectTransform::CreateObject("Backdrop", frame.root);
    backdrop->Stretch();
    W::Fill(backdrop, P::Shade);
    frame.background = backdrop->Owner()->AddComponent<engine::CanvasGroup>();
    frame.panel = W::FramedPanel("Panel", frame.root->Owner(), { 0.5f, 0.5f }, { 0, 0 }, size, P::Felt, P::Gold, 5);
    frame.content = frame.panel->Owner()->AddComponent<engine::CanvasGroup>();
    // Widths follow size.x: at 900 the strip is 890 and the title 700 wide, which leaves room for
    // the close button. A popup must be wider than 200 for the title to have any width.
    auto* strip = W::Rect("TitleStrip", frame.panel->Owner(), { 0.5f, 1 }, { 0, -50 }, { size.x - 10, 90 });
    W::Fill(strip, P::Wood)->SetRaycastTarget(false);
    frame.title = W::Label("Title", strip->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { size.x - 200, 80 }, title, 42, P::Gold);
    frame.close = W::Button("Close", strip->Owner(), { 1, 0.5f }, { -55, 0 }, { 66, 66 }, "X", P::Red, 34);
    return frame;
}

}
