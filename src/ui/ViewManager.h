#pragma once

#include "engine/Handle.h"
#include "foundation/StaticInstance.h"
#include "ui/View.h"
#include "ui/ViewKey.h"

#include <any>
#include <functional>
#include <map>
#include <vector>

namespace qb {

// The one navigator: it registers the screens listed on it at its start moment and
// from then on opens and closes every screen by key. No other component holds screens.
class ViewManager final : public PersistentSingleton<ViewManager> {
public:
    // Scene settings, given while the scene is built (before the start moment).
    void AddView(View* view) { _views.emplace_back(view); }
    void SetStartingViewKey(ViewKey key) { _startingViewKey = key; }

    bool IsInitialized() const { return _isInitialized; }

    void Show(ViewKey key, std::any extras = {}, bool remember = true);
    void Hide(ViewKey key);
    bool IsOpen(ViewKey key) const;
    void ShowLast();
    void Restart();

    // The screen registered under key, or null; for the screens' own tests and tools.
    View* Find(ViewKey key) const;
    template <class T> T* Find(ViewKey key) const { return dynamic_cast<T*>(Find(key)); }

protected:
    void Start() override;

private:
    bool Register();
    bool CheckKey(ViewKey key) const;
    void Open(View& view);

    std::vector<engine::Handle<View>> _views;
    ViewKey _startingViewKey { ViewKey::Unassigned };
    bool _isInitialized { false };
    std::map<ViewKey, engine::Handle<View>> _viewMap;
    std::vector<engine::Handle<View>> _pageLayer;
    engine::Handle<View> _currentView;
    std::vector<engine::Handle<View>> _history;
};

}
