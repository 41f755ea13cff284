/*
 * Shows one alert record at a time and reports the player's choice through the record's callbacks.
 * BuildAlertView makes the objects and hands over the references, Awake finds the button labels,
 * OnEnable subscribes the buttons, and Fill writes the texts from a copy of the extras. A click on
 * accept or decline takes its callback from that copy, closes the panel and then runs it.
 */
#include "ui/AlertView.h"

#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/PanelAnimation.h"
#include "ui/WidgetFactory.h"

namespace qb {

namespace {

constexpr float AcceptOffsetX = 190;

engine::Text* FirstTextIn(engine::Button* button)
{
    return button ? button->Owner()->GetComponentInChildren<engine::Text>(true) : nullptr;
}

}

void AlertView::Awake()
{
    _panelAnimation = GetComponent<PanelAnimation>();
    _textBtnAccept = FirstTextIn(_buttonAccept);
    _textBtnDecline = FirstTextIn(_buttonDecline);
}

void AlertView::Start()
{
    SetIsStarted(true);
    Fill();
}

void AlertView::OnEnable()
{
    if (_buttonAccept)
        _buttonSubscriptions += _buttonAccept->OnClick.Subscribe([this] { OnClickAccept(); });
    if (_buttonDecline)
        _buttonSubscriptions += _buttonDecline->OnClick.Subscribe([this] { onClickDecline(); });
    if (_buttonClose)
        _buttonSubscriptions += _buttonClose->OnClick.Subscribe([this] { OnClickClose(); });
    // The first enabling comes before Start, which does the filling that time; Start runs once, so
    // later openings are filled here.
    if (IsStarted())
        Fill();
}

// Without this the next OnEnable would subscribe a second time and one click would run its handler
// twice.
void AlertView::OnDisable() { _buttonSubscriptions.Reset(); }

void AlertView::Fill()
{
    // The pointer form of any_cast gives null instead of throwing when the extras are empty or of
    // another type; the old record is then dropped, so its callbacks cannot run.
    const auto* extras = std::any_cast<AlertExtras>(&Extras());
    if (!extras) {
        _extras.reset();
        return;
    }
    _extras = *extras;
    _textTitle->SetText(_extras->Title);
    _textMessage->SetText(_extras->Message);
    if (_textBtnAccept)
        _textBtnAccept->SetText(_extras->AcceptLabel);
    // The record cannot tell an empty label from none: an empty label counts as none.
    const bool hasDecline = !_extras->DeclineLabel.empty();
    _buttonDecline->Owner()->SetActive(hasDecline);
    // A lone accept button sits in the middle; beside a decline button, on the right.
    auto* acceptRect = engine::RectTransform::Of(_buttonAccept->Owner());
    // Just x changes; y stays as built. With two buttons 320 wide at -190 and 190, a gap of 380 -
    // 320 = 60 remains between them.
    acceptRect->SetAnchoredPosition({ hasDecline ? AcceptOffsetX : 0, acceptRect->AnchoredPosition().y });
    _buttonClose->Owner()->SetActive(_extras->IsClosable);
    if (hasDecline && _textBtnDecline)
        _textBtnDecline->SetText(_extras->DeclineLabel);
}

void AlertView::Close()
{
    if (_panelAnimation)
        _panelAnimation->Hide(0).Forget("AlertView");
    else
        Owner()->SetActive(false);
}

void AlertView::OnClickAccept()
{
    // Taken before closing, so the call does not depend on the record still being there; without a
    // record it is null and the click just closes.
    auto callback = _extras ? _extras->AcceptCallback : nullptr;
    Close();
    if (callback)
        callback();
}

void AlertView::onClickDecline()
{
    auto callback = _extras ? _extras->DeclineCallback : nullptr;
    Close();
    if (callback)
        callback();
}

void AlertView::OnClickClose() { Close(); }

AlertView* BuildAlertView(engine::GameObject* canvas)
{
    using engine::Vector2;
    engine::BuildScope scope; // the alert wakes once its button references are in place
    auto* root = WidgetFactory::ScreenRoot("Alert", canvas)->Owner();
    auto* backdrop = WidgetFactory::Backdrop(root);
    auto* panel = WidgetFactory::Panel("Panel", root, { 0.5f, 0.5f }, { 0, 0 }, { 960, 560 });
    auto* title = WidgetFactory::Label("Title", panel->Owner(), { 0.5f, 1 }, { 0, -70 }, { 880, 80 }, "", 48);
    auto* message = WidgetFactory::Label("Message", panel->Owner(), { 0.5f, 0.5f }, { 0, 20 }, { 860, 220 }, "", 34);
    auto* decline = WidgetFactory::LabelledButton("Decline", panel->Owner(), { 0.5f, 0 }, { -AcceptOffsetX, 90 }, { 320, 96 },
        "", WidgetFactory::Palette::Decline);
    auto* accept = WidgetFactory::LabelledButton("Accept", panel->Owner(), { 0.5f, 0 }, { AcceptOffsetX, 90 }, { 320, 96 }, "OK",
        WidgetFactory::Palette::Accept);
    auto* close = WidgetFactory::LabelledButton("Close", panel->Owner(), { 1, 1 }, { -50, -50 }, { 72, 72 }, "X",
        WidgetFactory::Palette::Neutral);

    // Must sit on the same object as the view, where Awake looks for it; without it Close switches
    // the object off at once.
    auto* animation = root->AddComponent<PanelAnimation>();
    animation->_modal = WidgetFactory::FadeGroup(backdrop->Owner());
    animation->_content = panel;
    auto* view = root->AddComponent<AlertView>();
    view->SetKey(ViewKey::Alert);
    view->_buttonAccept = accept;
    view->_buttonDecline = decline;
    view->_buttonClose = close;
    view->_textTitle = title;
    view->_textMessage = message;
    return view;
}

}
