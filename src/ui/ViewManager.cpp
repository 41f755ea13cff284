#include "ui/ViewManager.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"

#include <string>

namespace qb {

namespace {

std::string KeyText(ViewKey key)
{
    const char* name = ViewKeyName(key);
    return *name ? std::string(name) : std::to_string(static_cast<int32_t>(key));
}

}

void ViewManager::Start()
{
    if (!Register())
        return;
    _isInitialized = true;
    if (_startingViewKey != ViewKey::Unassigned)
        Show(_startingViewKey);
}

bool ViewManager::Register()
{
    for (const auto& handle : _views) {
        View* view = handle.Get();
        if (!view) {
            engine::Debug::LogError("ViewManager: an empty slot in the screen list; registration stopped");
            return false;
        }
        if (!view->SetLayer())
            return false;
        view->Initialize();
        view->Hide();
        if (view->LayerId() == ViewLayer::PAGE)
            _pageLayer.emplace_back(view);
        if (!_viewMap.emplace(view->Key(), view).second) {
            engine::Debug::LogError("ViewManager: two screens carry the key " + KeyText(view->Key()) + "; registration stopped");
            return false;
        }
    }
    return true;
}

bool ViewManager::CheckKey(ViewKey key) const
{
    if (key == ViewKey::Unassigned) {
        engine::Debug::LogError("key is not assigned. " + KeyText(key));
        return false;
    }
    if (!Find(key)) {
        engine::Debug::LogError("key is not defined. " + KeyText(key));
        return false;
    }
    return true;
}

View* ViewManager::Find(ViewKey key) const
{
    auto found = _viewMap.find(key);
    return found == _viewMap.end() ? nullptr : found->second.Get();
}

void ViewManager::Show(ViewKey key, std::any extras, bool remember)
{
    if (!_isInitialized || !CheckKey(key))
        return;
    View& view = *Find(key);
    if (remember)
        _history.push_back(_currentView);
    view.SetExtras(std::move(extras));
    Open(view);
}

void ViewManager::Open(View& view)
{
    if (view.LayerId() == ViewLayer::PAGE) {
        for (const auto& page : _pageLayer)
            if (View* pageView = page.Get())
                pageView->Hide();
    }
    if (view.Owner()->ActiveInHierarchy())
        view.Reopened();
    else
        view.Show();
    if (view.Key() != ViewKey::CurrencyAddedView)
        view.Owner()->SetAsLastSibling();
    _currentView = &view;
}

void ViewManager::Hide(ViewKey key)
{
    if (!_isInitialized || !CheckKey(key))
        return;
    Find(key)->Hide();
}

bool ViewManager::IsOpen(ViewKey key) const
{
    if (key == ViewKey::Unassigned) {
        engine::Debug::LogError("key is not assigned. " + KeyText(key));
        return false;
    }
    View* view = Find(key);
    return view && view->IsActiveAndEnabled();
}

void ViewManager::ShowLast()
{
    if (_history.empty())
        return;
    engine::Handle<View> last = _history.back();
    _history.pop_back();
    // The bottom entry is "no screen" (pushed when the starting screen opened): nothing to reopen.
    if (View* view = last.Get()) {
        view->SetExtras({});
        Open(*view);
    }
}

void ViewManager::Restart()
{
    for (const auto& handle : _views)
        if (View* view = handle.Get())
            view->Hide();
    Show(ViewKey::Login);
}

}
