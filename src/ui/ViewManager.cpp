/*
 * Registers the screens, opens them by key and remembers the way back. Start must register the
 * whole list first; until then Show and Hide do nothing. Show checks the key, stores the argument
 * in the screen and passes it to Open, which ShowLast also uses. The alert, toast, currency and
 * reward calls pack their arguments into the extras of one screen and go through Show, so the same
 * checks apply to them.
 */
#include "ui/ViewManager.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "foundation/Guid.h"
#include "foundation/SoundManager.h"
#include "ui/NavigatorQuestions.h"
#include "ui/LoaderView.h"

#include <stdexcept>
#include <string>

namespace qb {

namespace {

// A key outside the name table is written as its number, so the log still tells which one it was.
std::string KeyText(ViewKey key)
{
    const char* name = ViewKeyName(key);
    return *name ? std::string(name) : std::to_string(static_cast<int32_t>(key));
}

}

void ViewManager::OnEnable()
{
    _authorizedSubscription = NavigatorAccountSeam->SubscribeToUserAuthorized([this] { UserAuthorized(); });
}

bool ViewManager::IsAdmin() { return NavigatorAccountSeam->IsAdmin(); }

void ViewManager::OnDisable() { _authorizedSubscription.Reset(); }

void ViewManager::Start()
{
    // After a failure _isInitialized stays false, and later calls to Show and Hide return without
    // effect.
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
        // The layer comes first because the page list below depends on it. Hide then closes
        // whatever the scene left active and raises OnViewHidden for each screen.
        if (!view->SetLayer())
            return false;
        view->Initialize();
        view->Hide();
        if (view->LayerId() == ViewLayer::PAGE)
            _pageLayer.emplace_back(view);
        // emplace does not overwrite, so a duplicate key keeps the first screen and stops the
        // registration.
        if (!_viewMap.emplace(view->Key(), view).second) {
            engine::Debug::LogError("ViewManager: two screens carry the key " + KeyText(view->Key()) + "; registration stopped");
            return false;
        }
    }
    return true;
}

// Passing means that Find returns a live screen: it also gives null for a registered screen that
// has since been destroyed. Show and Hide rely on this when they use the result unchecked.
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
    // Remembers the screen being left, not the one being opened: with Lobby current, showing Shop
    // pushes Lobby, and ShowLast leads back to it.
    if (remember)
        _history.push_back(_currentView);
    // Must precede Open, because the screen may read its extras as soon as it is activated.
    view.SetExtras(std::move(extras));
    Open(view);
}

void ViewManager::Open(View& view)
{
    // Opening a page hides all pages, the requested one included, while popups stay as they are. A
    // page that View::Hide has just deactivated therefore goes through Show below, and Reopened
    // mostly serves popups that are already visible.
    if (view.LayerId() == ViewLayer::PAGE) {
        for (const auto& page : _pageLayer)
            if (View* pageView = page.Get())
                pageView->Hide();
    }
    if (view.Owner()->ActiveInHierarchy())
        view.Reopened();
    else
        view.Show();
    // The last sibling is drawn over the others. CurrencyAddedView is left at its place in the
    // order.
    if (view.Key() != ViewKey::CurrencyAddedView)
        view.Owner()->SetAsLastSibling();
    // Popups become the current screen too, so the next remembered Show pushes them to the
    // history.
    _currentView = &view;
}

void ViewManager::Hide(ViewKey key)
{
    if (!_isInitialized || !CheckKey(key))
        return;
    Find(key)->Hide();
}

// Unlike CheckKey, this logs nothing for a key without a screen and simply answers false.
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
    // Taken off before opening, and Open itself adds nothing to the history, so repeated calls
    // walk further back. An entry whose screen is gone is used up without opening anything.
    engine::Handle<View> last = _history.back();
    _history.pop_back();
    // The bottom entry is "no screen" (pushed when the starting screen opened): nothing to reopen.
    if (View* view = last.Get()) {
        // Clears the argument of the earlier opening, so the screen comes back without it.
        view->SetExtras({});
        Open(*view);
    }
}

void ViewManager::Restart()
{
    // Popups are hidden here as well, which opening the login page alone would not do.
    for (const auto& handle : _views)
        if (View* view = handle.Get())
            view->Hide();
    Show(ViewKey::Login);
}

}

namespace qb {

void ViewManager::Alert(std::string title, std::string message, std::string acceptLabel, Action acceptCallback,
    std::string declineLabel, Action declineCallback)
{
    // AlertExtras takes both callbacks before both labels, unlike the parameters here. Swapping
    // the two labels would still compile.
    AlertWith({ std::move(title), std::move(message), std::move(acceptCallback), std::move(declineCallback),
        std::move(acceptLabel), std::move(declineLabel) });
}

void ViewManager::AlertUnclosable(std::string title, std::string message, std::string acceptLabel,
    Action acceptCallback, std::string declineLabel, Action declineCallback)
{
    AlertExtras extras { std::move(title), std::move(message), std::move(acceptCallback), std::move(declineCallback),
        std::move(acceptLabel), std::move(declineLabel) };
    extras.IsClosable = false;
    AlertWith(std::move(extras));
}

void ViewManager::TestAlert(std::string title, std::string message, std::string acceptLabel, Action acceptCallback,
    std::string declineLabel, Action declineCallback)
{
    // For anyone but an admin the call ends silently and neither callback is run.
    if (!IsAdmin())
        return;
    Alert("TEST: " + title, std::move(message), std::move(acceptLabel), std::move(acceptCallback),
        std::move(declineLabel), std::move(declineCallback));
}

void ViewManager::AlertWith(AlertExtras extras) { Show(ViewKey::Alert, std::move(extras)); }

void ViewManager::Toast(std::string message) { Show(ViewKey::Toast, ToastExtras(std::move(message), ToastCloseDelay)); }

void ViewManager::ToastError(std::string message)
{
    // The sound is optional; without a SoundManager the toast still appears.
    if (auto* sound = SoundManager::Instance())
        sound->PlaySound(SoundKey::Error);
    Toast(std::move(message));
}

void ViewManager::TestToast(std::string message)
{
    if (IsAdmin())
        Toast("TEST: " + message);
}

std::string ViewManager::CurrencyAdded(int64_t chips, int32_t gems, bool showModal, engine::Vector3 startPosition,
    bool currencyWasAdded, CurrencyAddedLocation location)
{
    CurrencyAddedExtras extras;
    extras.Chips = chips;
    extras.Gems = gems;
    return OpenCurrencyAdded(std::move(extras), showModal, startPosition, currencyWasAdded, location);
}

std::string ViewManager::XpAdded(int32_t xp, bool showModal, engine::Vector3 startPosition, bool currencyWasAdded,
    CurrencyAddedLocation location)
{
    CurrencyAddedExtras extras;
    extras.Xp = xp;
    return OpenCurrencyAdded(std::move(extras), showModal, startPosition, currencyWasAdded, location);
}

std::string ViewManager::OpenCurrencyAdded(CurrencyAddedExtras extras, bool showModal, engine::Vector3 startPosition,
    bool currencyWasAdded, CurrencyAddedLocation location)
{
    extras.StartPosition = startPosition;
    extras.CurrencyAddedLocation = location;
    extras.ShowModal = showModal;
    extras.CurrencyWasAdded = currencyWasAdded;
    extras.AnimationId = Guid::NewText();
    // Copied before extras is moved into Show. The caller gets the id even if Show turns the
    // request down.
    std::string id = extras.AnimationId;
    Show(ViewKey::CurrencyAddedView, std::move(extras));
    return id;
}

void ViewManager::RewardAdded(GenericReward singleReward, Action onCompleteCallback)
{
    std::stack<GenericReward> rewards;
    rewards.push(std::move(singleReward));
    OpenReward(std::move(rewards), std::move(onCompleteCallback));
}

void ViewManager::RewardAdded(const std::vector<GenericReward>& rewardList, Action onCompleteCallback)
{
    std::stack<GenericReward> rewards;
    // Pushed in list order, so the last reward of the list ends up on top of the stack.
    for (const auto& reward : rewardList)
        rewards.push(reward);
    OpenReward(std::move(rewards), std::move(onCompleteCallback));
}

void ViewManager::RewardAdded(int64_t chips, int64_t gems, int64_t rewardTokens, int64_t challengePoints,
    Action onCompleteCallback)
{
    std::stack<GenericReward> rewards;
    const std::pair<const char*, int64_t> amounts[] = {
        { GenericReward::Chip, chips },
        { GenericReward::Gem, gems },
        { GenericReward::Key, rewardTokens },
        { GenericReward::ChallengePoints, challengePoints },
    };
    // Zero and negative amounts are left out. With 500 chips, 0 gems and 2 reward tokens the stack
    // holds two rewards, the tokens on top.
    for (const auto& [type, amount] : amounts)
        if (amount > 0)
            rewards.push(GenericReward::CreateReward(amount, type));
    OpenReward(std::move(rewards), std::move(onCompleteCallback));
}

void ViewManager::RewardChipAdded(int64_t chips, Action onCompleteCallback)
{
    RewardAdded(GenericReward::CreateChipReward(chips), std::move(onCompleteCallback));
}

void ViewManager::OpenReward(std::stack<GenericReward> rewards, Action onCompleteCallback)
{
    RewardViewExtras extras;
    extras.Rewards = std::move(rewards);
    extras.OnCompleteCallback = std::move(onCompleteCallback);
    Show(ViewKey::Reward, std::move(extras));
}

void ViewManager::NotEnoughChips(int64_t gameCost)
{
    NotEnoughChipsViewExtras extras;
    // The shortfall, not the price: a cost of 500 with 320 chips in hand gives 180, and the
    // product is suggested for that amount.
    extras.ChipsRequired = gameCost - NavigatorAccountSeam->Chips();
    extras.SuggestedProduct = ProductSuggestionSeam->SuggestedProduct(extras.ChipsRequired);
    Show(ViewKey::NotEnoughChips, std::move(extras));
}

void ViewManager::ShowLoader(std::string message, int /*loaderId*/) { Show(ViewKey::Loader, std::move(message)); }

void ViewManager::HideLoader()
{
    // A missing loader is thrown and caught right here, so it ends up in the log together with any
    // standard exception from Close, and the caller goes on.
    try {
        auto* loader = Find<LoaderView>(ViewKey::Loader);
        if (!loader)
            throw std::runtime_error("no loader screen is registered under Loader");
        loader->Close();
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "HideLoader");
    }
}

void ViewManager::UserAuthorized()
{
    // The console is created only for admins and only when a template is set; otherwise
    // ToggleDebugger finds an empty handle and does nothing.
    if (!IsAdmin() || _debugConsoleTemplate.empty())
        return;
    _debugConsole = engine::Resources::Instantiate(_debugConsoleTemplate);
}

void ViewManager::ToggleDebugger(bool isOn)
{
    if (engine::GameObject* console = _debugConsole.Get())
        console->SetActive(isOn);
}

}
