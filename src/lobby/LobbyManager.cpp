/*
 * Holds the saloon catalogue, the table list and the player's current saloon, and shows the
 * first-launch popups one after another. Dispatcher events subscribed in Awake bring in the
 * catalogue and the joins. A catalogue update rebuilds two lists, the saloons in received order
 * and their templates sorted by cost, and then tells listeners. The queries depend on those
 * orders. The popup queue starts after a delay and moves on each time the popup it opened last is
 * hidden.
 */
#include "lobby/LobbyManager.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "engine/DelayedCall.h"
#include "foundation/Helpers.h"
#include "lobby/LobbyActionDispatcher.h"
#include "lobby/LobbyNeighbours.h"
#include "net/LobbyServices.h"
#include "net/UserActionDispatcher.h"
#include "ui/View.h"
#include "ui/ViewManager.h"

#include <algorithm>

namespace qb {

using engine::Debug;
using nlohmann::json;

void LobbyManager::Awake()
{
    // These last until OnDestroy rather than until a disable, and each handler captures this, so
    // the set must be reset there.
    _subscriptions += LobbyActionDispatcher::WhenJoinedSaloon.Subscribe([this](int32_t id) { WhenJoinedSaloon(id); });
    _subscriptions += LobbyActionDispatcher::WhenJoinedMatchMaking.Subscribe(
        [this](const GameTemplateRef& gameTemplate) { WhenJoinedMatchMaking(gameTemplate); });
    _subscriptions += LobbyActionDispatcher::WhenLeftMatchMaking.Subscribe([this] { WhenLeftMatchMaking(); });
    _subscriptions += LobbyActionDispatcher::WhenMatchMakingFound.Subscribe(
        [this](const TableData& table) { WhenMatchMakingFound(table); });
    // Hiding a view that the queue did not open last is ignored. After the final popup the queue
    // is empty and the call does nothing.
    _subscriptions += View::OnViewHidden.Subscribe([this](ViewKey key) {
        if (key == _lastViewOpenedInFirstLaunchQueue)
            ProcessFirstLaunchQueue();
    });
    _subscriptions += UserActionDispatcher::WhenSaloonsReceived.Subscribe([this](const json& saloons, int botDelay) {
        // A failed rebuild is caught inside, so the bot delay is still taken.
        UpdateSaloons(&saloons);
        MatchWithBotDelay = botDelay;
    });
    _subscriptions += UserActionDispatcher::WhenRestoredInSaloon.Subscribe([this](int saloonId) { RestoredInSaloon(saloonId); });
}

void LobbyManager::OnDestroy()
{
    _subscriptions.Reset();
    // The delayed callback captures this and must not fire after the manager is gone.
    _firstLaunchDelay.Kill();
    MonoSingleton::OnDestroy();
}

// ---------------------------------------------------------------- catalogue

void LobbyManager::UpdateSaloons(const json* saloons)
{
    // A null pointer or a JSON null keeps the present catalogue and raises no event.
    if (!saloons || saloons->is_null())
        return;
    // A rebuild that throws is logged and ends here, before listeners are told of an update.
    try {
        RebuildCatalogue(*saloons);
    } catch (const std::exception& error) {
        Debug::LogError("Exception at UpdateSaloons");
        Debug::LogException(error);
        return;
    }
    OnSaloonsUpdated.Raise();
    std::vector<std::string> names;
    for (const auto& saloon : _saloons)
        names.push_back(saloon->Name);
    Debug::Log("Saloons = " + Helpers::Entries(names, ", "));
}

void LobbyManager::RebuildCatalogue(const json& saloons)
{
    // Caught and logged by UpdateSaloons.
    if (!saloons.is_array())
        throw std::invalid_argument("\"saloons\" is not an array");
    _saloons.clear();
    _sortedTemplates.clear();
    for (const auto& element : saloons) {
        auto saloon = SaloonData::FromJson(element);
        // Links neighbours in received order: for saloons A, B and C, B gets A as previous and C
        // as next. The first gets no previous and the last no next.
        if (!_saloons.empty()) {
            _saloons.back()->SetNextSaloon(saloon);
            saloon->SetPrevSaloon(_saloons.back());
        }
        _saloons.push_back(saloon);
        _sortedTemplates.insert(_sortedTemplates.end(), saloon->GameTemplates().begin(), saloon->GameTemplates().end());
    }
    // Cheapest first across all saloons. The cost limits below and the backward search in
    // FindTemplateWithMinimumBet depend on it.
    std::sort(_sortedTemplates.begin(), _sortedTemplates.end(),
        [](const GameTemplateRef& a, const GameTemplateRef& b) { return a->Cost < b->Cost; });
    // With no templates there is no front or back to read, and the earlier limits stay.
    if (!_sortedTemplates.empty()) {
        MinTableCost = _sortedTemplates.front()->Cost;
        MaxTableCost = _sortedTemplates.back()->Cost;
    }
    // The saloon the player is in moves to its record in the new catalogue, so that
    // nothing keeps reading the replaced one.
    if (CurrentSaloon) {
        // Matched by id. If the id is gone, the player keeps the old record and a warning is
        // logged.
        if (auto renewed = GetSaloonById(CurrentSaloon->Id))
            CurrentSaloon = renewed;
        else
            Debug::LogWarning("Saloon " + std::to_string(CurrentSaloon->Id) + " is no longer in the catalogue");
    }
}

// Sets the saloon quietly: unlike WhenJoinedSaloon it raises no OnJoinedSaloon. An unknown id
// changes nothing.
void LobbyManager::RestoredInSaloon(int32_t saloonId)
{
    if (auto saloon = GetSaloonById(saloonId))
        CurrentSaloon = saloon;
}

void LobbyManager::UpdateTableList(const json* tables)
{
    // Read into a local list first, so an element that throws leaves the present tables whole.
    // Missing or non-array input gives an empty list, and listeners are still told.
    std::vector<TableData> read;
    if (tables && tables->is_array())
        for (const auto& element : *tables)
            read.push_back(TableData::FromTableListJson(element));
    _tables = std::move(read);
    OnTablesUpdated.Raise();
}

// ---------------------------------------------------------------- dispatcher reactions

void LobbyManager::WhenJoinedSaloon(int32_t saloonId)
{
    auto saloon = GetSaloonById(saloonId);
    if (!saloon)
        return;
    CurrentSaloon = saloon;
    OnJoinedSaloon.Raise();
}

void LobbyManager::WhenJoinedMatchMaking(const GameTemplateRef& gameTemplate)
{
    // Kept for RejoinLastMatchMaking, and stored before the event so that a listener already finds
    // it.
    _lastJoinedTemplate = gameTemplate;
    OnJoinedMatchMaking.Raise(gameTemplate);
}

// ---------------------------------------------------------------- queries

SaloonRef LobbyManager::FindOptimumSaloon(int64_t chips) const
{
    if (_saloons.empty()) {
        Debug::LogWarning("FindOptimumSaloon: the catalogue holds no saloon");
        return nullptr;
    }
    // Searches from the back, so it relies on saloons arriving with rising entry minimums. With
    // minimums of 0, 1000 and 5000, a player with 3000 chips gets the 1000 saloon.
    for (auto saloon = _saloons.rbegin(); saloon != _saloons.rend(); ++saloon)
        if ((*saloon)->MinEntry < chips)
            return *saloon;
    // Nobody is turned away: a player below each minimum gets the first saloon.
    return _saloons.front();
}

SaloonRef LobbyManager::GetSaloonById(int32_t id) const
{
    auto found = std::find_if(_saloons.begin(), _saloons.end(), [id](const SaloonRef& saloon) { return saloon->Id == id; });
    return found == _saloons.end() ? nullptr : *found;
}

// Needs an exact cost. If two saloons share it, the earlier one wins; -1 means none has it.
int32_t LobbyManager::FindSaloonIdFromCost(int64_t cost) const
{
    for (const auto& saloon : _saloons)
        for (const auto& gameTemplate : saloon->GameTemplates())
            if (gameTemplate->Cost == cost)
                return saloon->Id;
    return -1;
}

GameTemplateRef LobbyManager::FindGameTemplateInCurrentSaloon(int32_t templateId) const
{
    // Templates of other saloons are not searched, so being in no saloon gives null.
    if (!CurrentSaloon)
        return nullptr;
    for (const auto& gameTemplate : CurrentSaloon->GameTemplates())
        if (gameTemplate->Id == templateId)
            return gameTemplate;
    return nullptr;
}

// Finds the dearest template costing no more than the bet. With costs of 100, 500 and 2000, a bet
// of 700 gives the 500 one and a bet of 50 gives null.
GameTemplateRef LobbyManager::FindTemplateWithMinimumBet(int64_t bet) const
{
    for (auto gameTemplate = _sortedTemplates.rbegin(); gameTemplate != _sortedTemplates.rend(); ++gameTemplate)
        if ((*gameTemplate)->Cost <= bet)
            return *gameTemplate;
    return nullptr;
}

GameTemplateRef LobbyManager::FindTemplateForUsersChips(int64_t chips) const
{
    if (_sortedTemplates.empty()) {
        Debug::LogError("FindTemplateForUsersChips: there are no game templates");
        return nullptr;
    }
    // Aims at a tenth of the chips but no lower than the cheapest cost. With costs of 100, 500 and
    // 2000, 8000 chips make a bet of 800 and find the 500 template; 300 chips make 30, raised to
    // 100, so a match is certain.
    const int64_t bet = std::max(chips / 10, _sortedTemplates.front()->Cost);
    return FindTemplateWithMinimumBet(bet);
}

void LobbyManager::RejoinLastMatchMaking() const
{
    // Before the first match-making there is nothing to rejoin and no request is sent.
    if (_lastJoinedTemplate)
        LobbyServices::JoinMatchMaking(*_lastJoinedTemplate);
}

// ---------------------------------------------------------------- first-launch popups

bool LobbyManager::IsDailyBonusReady()
{
    auto* user = UserManager::Instance();
    // Expects an object "progress" holding a boolean "is_reward_ready". Each level is checked
    // before it is read, so absent or mistyped data counts as not ready instead of throwing.
    if (!user || !user->DailyBonusProgress || !user->DailyBonusProgress->is_object())
        return false;
    const auto progress = user->DailyBonusProgress->find("progress");
    if (progress == user->DailyBonusProgress->end() || !progress->is_object())
        return false;
    const auto ready = progress->find("is_reward_ready");
    return ready != progress->end() && ready->is_boolean() && ready->get<bool>();
}

void LobbyManager::InitFirstLaunchQueue()
{
    // The queue is built once in the manager's life; later calls change nothing.
    if (_isFirstLaunchQueueInitialized)
        return;
    _isFirstLaunchQueueInitialized = true;
    // The order of the pushes below is the order in which the popups appear.
    _firstLaunchQueue.emplace();
    if (IsDailyBonusReady())
        _firstLaunchQueue->push_back(ViewKey::DailyBonus);
    if (LobbyNeighboursSeam->TakeLeagueWelcome())
        _firstLaunchQueue->push_back(ViewKey::WelcomeToLeagues);
    if (LobbyNeighboursSeam->HasPreviousLeagueResult())
        _firstLaunchQueue->push_back(ViewKey::LeagueResult);
    _firstLaunchDelay = engine::DelayedCall(static_cast<float>(FirstLaunchQueueDelay), [this] { ProcessFirstLaunchQueue(); });
}

void LobbyManager::ProcessFirstLaunchQueue()
{
    // Covers both a queue not yet built and one that has run out.
    if (!_firstLaunchQueue || _firstLaunchQueue->empty())
        return;
    // Key and queue are updated before Show, so a hidden event raised straight away already
    // matches this popup and finds the next one in front.
    _lastViewOpenedInFirstLaunchQueue = _firstLaunchQueue->front();
    _firstLaunchQueue->pop_front();
    if (auto* views = ViewManager::Instance())
        views->Show(_lastViewOpenedInFirstLaunchQueue);
}

}
