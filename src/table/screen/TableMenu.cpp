/*
 * Slides the side menu in and out and turns its buttons into actions. The handlers are attached
 * once on waking and stay while the menu is inactive, because hiding it switches off its own
 * object. Show and Hide move one container between x = 0 and an off-screen x measured at the
 * start, each stopping the other's slide first.
 */
#include "table/screen/TableMenu.h"

#include "account/UserManager.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Helpers.h"
#include "table/screen/TableView.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"

namespace qb {

namespace {

void ShowScreen(ViewKey key)
{
    if (auto* views = ViewManager::Instance())
        views->Show(key);
}

}

void TableMenu::WhenAwake()
{
    // Runs the action first and then slides the menu away. The action is captured by value because
    // the handler outlives this method.
    const auto thenHide = [this](std::function<void()> action) {
        return [this, action] {
            action();
            Hide(_hideShowDuration);
        };
    };
    OnClick(_buttonLeave.Get(), thenHide([] { OnLeaveSelected.Raise(); }));
    OnClick(_buttonShop.Get(), thenHide([] { ShowScreen(ViewKey::Shop); }));
    OnClick(_buttonSettings.Get(), thenHide([] { ShowScreen(ViewKey::Settings); }));
    OnClick(_buttonFaq.Get(), thenHide([] { ShowScreen(ViewKey::Faq); }));
    OnClick(_buttonDebug.Get(), [] { ShowScreen(ViewKey::Test); });
    OnClick(_buttonClose.Get(), [this] { Hide(_hideShowDuration); });
    OnClick(_modalButton.Get(), [this] { Hide(_hideShowDuration); });
    // The page is going away, so the menu closes at once instead of sliding.
    _subscriptions += TableView::OnTableViewRemoved.Subscribe([this] { Hide(0); });
}

void TableMenu::OnClick(engine::Button* button, std::function<void()> action)
{
    if (button)
        _subscriptions += button->OnClick.Subscribe(std::move(action));
}

void TableMenu::WhenStarted()
{
    // Measured once, before Hide(0) moves the container. From a resting x of 0 and a width of 420
    // the hidden x is -420.
    if (_mainContainer)
        _hiddenX = _mainContainer->Position().x - _containerWidth;
    Hide(0);
}

void TableMenu::WhenAddedToScene()
{
    auto* user = UserManager::Instance();
    Helpers::SetActive(_buttonDebug.Get(), user && user->IsAdmin);
}

// The backdrop button works at once, while the close button becomes usable when the slide is
// complete.
void TableMenu::Show()
{
    Owner()->SetActive(true);
    _isOpen = true;
    Helpers::SetActive(_modalButton.Get(), true);
    if (!_mainContainer)
        return;
    UiTweens::Stop(_mainContainer.Get());
    auto position = _mainContainer->Position();
    position.x = 0;
    UiTweens::Move(_mainContainer.Get(), position, _hideShowDuration).OnComplete([this] {
        if (_buttonClose)
            _buttonClose->SetInteractable(true);
    });
}

// A duration of 0 or less jumps to the hidden place and closes immediately. Otherwise the object
// stays active, and IsOpen stays true, until the slide has finished.
void TableMenu::Hide(float duration)
{
    if (_buttonClose)
        _buttonClose->SetInteractable(false);
    Helpers::SetActive(_modalButton.Get(), false);
    const auto close = [this] {
        _isOpen = false;
        Owner()->SetActive(false);
    };
    if (!_mainContainer) {
        close();
        return;
    }
    UiTweens::Stop(_mainContainer.Get());
    auto position = _mainContainer->Position();
    position.x = _hiddenX;
    if (duration <= 0) {
        _mainContainer->SetPosition(position);
        close();
        return;
    }
    UiTweens::Move(_mainContainer.Get(), position, duration).OnComplete(close);
}

}
