/*
 * Shows the message passed as the view's extras and builds the panel that carries it. The text is
 * filled in at Start and again at each later enable. BuildLoaderView must set textMessage before
 * the first Fill, which uses it unchecked.
 */
#include "ui/LoaderView.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/ViewAnimation.h"
#include "ui/WidgetFactory.h"

#include <string>

namespace qb {

void LoaderView::Awake() { _viewAnimation = GetComponent<ViewAnimation>(); }

void LoaderView::Start()
{
    SetIsStarted(true);
    Fill();
}

void LoaderView::OnEnable()
{
    if (IsStarted())
        Fill();
}

void LoaderView::Fill()
{
    // The pointer form of any_cast gives null instead of throwing when the extras hold no
    // std::string; a const char* also counts as no message and leaves the text empty.
    const auto* message = std::any_cast<std::string>(&Extras());
    textMessage->SetText(message ? *message : std::string());
}

void LoaderView::Close()
{
    if (_viewAnimation)
        _viewAnimation->AnimateHide(true).Forget("LoaderView");
    else
        Hide();
}

LoaderView* BuildLoaderView(engine::GameObject* canvas)
{
    auto* root = WidgetFactory::ScreenRoot("Loader", canvas)->Owner();
    auto* backdrop = WidgetFactory::Backdrop(root);
    auto* panel = WidgetFactory::Panel("Panel", root, { 0.5f, 0.5f }, { 0, 0 }, { 820, 300 });
    WidgetFactory::Label("Title", panel->Owner(), { 0.5f, 1 }, { 0, -60 }, { 760, 70 }, "Please wait", 44);
    auto* message = WidgetFactory::Label("Message", panel->Owner(), { 0.5f, 0.5f }, { 0, -30 }, { 760, 150 }, "", 32);

    // Added before the view, whose Awake looks for it on the same object.
    auto* animation = root->AddComponent<ViewAnimation>();
    animation->background = WidgetFactory::FadeGroup(backdrop->Owner());
    animation->content = WidgetFactory::FadeGroup(panel->Owner());
    auto* view = root->AddComponent<LoaderView>();
    view->SetKey(ViewKey::Loader);
    view->textMessage = message;
    return view;
}

}
