#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "foundation/GenericReward.h"
#include "foundation/StaticInstance.h"
#include "foundation/ViewExtras.h"
#include "ui/View.h"
#include "ui/ViewKey.h"

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qb {

// The one navigator: it registers the screens listed on it at its start moment and
// from then on opens and closes every screen by key. No other component holds screens.
class ViewManager final : public PersistentSingleton<ViewManager> {
public:
    using Action = std::function<void()>;

    // Scene settings, given while the scene is built (before the start moment).
    void AddView(View* view) { _views.emplace_back(view); }
    void SetStartingViewKey(ViewKey key) { _startingViewKey = key; }
    // The resource path of the administrators' debug console template; empty for none.
    void SetDebugConsoleTemplate(std::string path) { _debugConsoleTemplate = std::move(path); }

    bool IsInitialized() const { return _isInitialized; }

    void Show(ViewKey key, std::any extras = {}, bool remember = true);
    void Hide(ViewKey key);
    bool IsOpen(ViewKey key) const;
    void ShowLast();
    void Restart();

    void Alert(std::string title, std::string message, std::string acceptLabel = "OK", Action acceptCallback = {},
        std::string declineLabel = {}, Action declineCallback = {});
    void AlertUnclosable(std::string title, std::string message, std::string acceptLabel = "OK",
        Action acceptCallback = {}, std::string declineLabel = {}, Action declineCallback = {});
    // For administrators only: an alert titled "TEST: " + title.
    void TestAlert(std::string title, std::string message, std::string acceptLabel = "OK", Action acceptCallback = {},
        std::string declineLabel = {}, Action declineCallback = {});

    static constexpr float ToastCloseDelay = 2.0f;
    void Toast(std::string message);
    void ToastError(std::string message);
    // For administrators only: a toast of "TEST: " + message.
    void TestToast(std::string message);

    // Open the currency-added screen; each returns the new animation's id.
    std::string CurrencyAdded(int64_t chips, int32_t gems, bool showModal, engine::Vector3 startPosition,
        bool currencyWasAdded, CurrencyAddedLocation location = CurrencyAddedLocation::Default);
    std::string XpAdded(int32_t xp, bool showModal, engine::Vector3 startPosition, bool currencyWasAdded,
        CurrencyAddedLocation location = CurrencyAddedLocation::Default);

    // Open the reward screen, which shows the top of the stack first.
    void RewardAdded(GenericReward singleReward, Action onCompleteCallback = {});
    // The list's last element ends on top.
    void RewardAdded(const std::vector<GenericReward>& rewardList, Action onCompleteCallback = {});
    // One reward per positive amount, pushed chip, gem, key, cp (so challenge points show first).
    void RewardAdded(int64_t chips = 0, int64_t gems = 0, int64_t rewardTokens = 0, int64_t challengePoints = 0,
        Action onCompleteCallback = {});
    void RewardChipAdded(int64_t chips, Action onCompleteCallback);

    void NotEnoughChips(int64_t gameCost);

    void ShowLoader(std::string message, int loaderId = 0);
    // Never fails towards the caller: a missing loader is logged.
    void HideLoader();

    void ToggleDebugger(bool isOn);

    // The screen registered under key, or null; for the screens' own tests and tools.
    View* Find(ViewKey key) const;
    template <class T> T* Find(ViewKey key) const { return dynamic_cast<T*>(Find(key)); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void AlertWith(AlertExtras extras);
    void OpenReward(std::stack<GenericReward> rewards, Action onCompleteCallback);
    std::string OpenCurrencyAdded(CurrencyAddedExtras extras, bool showModal, engine::Vector3 startPosition,
        bool currencyWasAdded, CurrencyAddedLocation location);
    void UserAuthorized();
    static bool IsAdmin();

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
    std::string _debugConsoleTemplate;
    engine::Handle<engine::GameObject> _debugConsole;
    engine::Subscription _authorizedSubscription;
};

}
