/*
 * Keeps the daily and weekly challenge lists and tells listeners about edits to them. The sign-in
 * data replaces both lists without raising an event; after that, progress pushes replace or append
 * single entries and a claimed reward takes one out. An empty optional means the list has not been
 * received, which differs from a list received with no entries. The daily list is created on
 * demand by an edit, the weekly one only by Authorized.
 */
#include "progression/ChallengeManager.h"

#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"
#include "foundation/StorageManager.h"
#include "net/UserActionDispatcher.h"
#include "net/UserServices.h"
#include "progression/ChallengeActionDispatcher.h"

#include <algorithm>

namespace qb {

using engine::Debug;

void ChallengeManager::OnEnable()
{
    _listeners += UserActionDispatcher::WhenChallengesReceived.Subscribe([this](const nlohmann::json& challenges) {
        Authorized(challenges);
    });
    _listeners += ChallengeActionDispatcher::WhenChallengeRewardClaimed.Subscribe(
        [this](int32_t id, int64_t chips, int64_t tokens, int64_t points) { WhenChallengeRewardClaimed(id, chips, tokens, points); });
}

ChallengeManager::List ChallengeManager::AllChallenges() const
{
    List all = _daily.value_or(List {});
    if (_weekly)
        all.insert(all.end(), _weekly->begin(), _weekly->end());
    return all;
}

bool ChallengeManager::HasCompletedChallenges() const
{
    const auto completed = [](const std::optional<List>& list) {
        return list && std::any_of(list->begin(), list->end(), [](const ChallengeData& c) { return c.IsCompleted; });
    };
    return completed(_daily) || completed(_weekly);
}

int32_t ChallengeManager::MaxId(const std::optional<List>& list)
{
    // An absent or empty list gives 0, so with a stored id of 0 or more it does not count as
    // unseen.
    int32_t highest = 0;
    if (list)
        for (const auto& challenge : *list)
            highest = std::max(highest, challenge.Id);
    return highest;
}

bool ChallengeManager::HasUnseenChallenges() const
{
    auto* storage = StorageManager::Instance();
    if (!storage)
        return false;
    // Only the highest ids are compared: with 12 stored and daily ids 10 and 14, 12 < 14 makes the
    // result true. This relies on newer challenges having greater ids.
    return storage->LastDailyChallengeId() < MaxDailyChallengeId() || storage->LastWeeklyChallengeId() < MaxWeeklyChallengeId();
}

void ChallengeManager::Authorized(const nlohmann::json& challenges)
{
    try {
        // Both lists are looked up before any field is assigned, so a reply without "daily" or
        // "weekly" leaves the previous challenges in place.
        const auto& daily = challenges.at("daily");
        const auto& weekly = challenges.at("weekly");
        DailyRefreshesIn = JsonExtensions::GetLong(challenges, "daily_refreshes_in");
        WeeklyRefreshesIn = JsonExtensions::GetLong(challenges, "weekly_refreshes_in");
        _daily = ChallengeData::FromJArray(daily);
        _weekly = ChallengeData::FromJArray(weekly);
    } catch (const std::exception& error) {
        Debug::LogException(error, "ChallengeManager.Authorized");
    }
}

bool ChallengeManager::ReplaceIn(List& list, const ChallengeData& pushed)
{
    auto held = std::find_if(list.begin(), list.end(), [&](const ChallengeData& c) { return c.Id == pushed.Id; });
    if (held == list.end())
        return false;
    // Must be read before the assignment overwrites it. Listeners get both values, for example 3
    // as the previous progress and 5 in the pushed record.
    const int64_t previousProgress = held->CurrentProgress;
    *held = pushed;
    OnChallengeProgressed.Raise(pushed, previousProgress);
    return true;
}

void ChallengeManager::UpdateChallenge(const nlohmann::json& challenge)
{
    try {
        if (!_daily)
            _daily.emplace();
        const auto pushed = ChallengeData::FromJson(challenge);
        if (!ReplaceIn(*_daily, pushed)) {
            // The id was not among the daily challenges, and without a weekly list it cannot be
            // ruled out there. The throw ends in the log below, and no event is raised.
            if (!_weekly)
                throw std::logic_error("a challenge arrived before the challenges of the sign-in");
            if (!ReplaceIn(*_weekly, pushed)) {
                if (pushed.IsDaily)
                    _daily->push_back(pushed);
                else if (pushed.IsWeekly)
                    _weekly->push_back(pushed);
                OnChallengeAdded.Raise(pushed);
            }
        }
        OnChallengesUpdated.Raise();
    } catch (const std::exception& error) {
        Debug::LogException(error, "ChallengeManager.UpdateChallenge");
    }
}

void ChallengeManager::WhenChallengeRewardClaimed(int32_t id, int64_t chips, int64_t tokens, int64_t points)
{
    // Removing first means that listeners of OnChallengeRewardClaimed already see the lists
    // without this challenge, and that OnChallengesUpdated reaches them before the reward does.
    RemoveChallengeWithId(id);
    if (chips > 0)
        UserServices::RefreshChips();
    OnChallengeRewardClaimed.Raise(id, chips, tokens, points);
}

bool ChallengeManager::RemoveFrom(List& list, int32_t id)
{
    auto held = std::find_if(list.begin(), list.end(), [id](const ChallengeData& c) { return c.Id == id; });
    if (held == list.end())
        return false;
    // The copy is needed because erase destroys the element and invalidates the iterator, while
    // the listeners still have to receive the record.
    const ChallengeData removed = *held;
    list.erase(held);
    OnChallengeRemoved.Raise(removed);
    OnChallengesUpdated.Raise();
    return true;
}

void ChallengeManager::RemoveChallengeWithId(int32_t id)
{
    try {
        if (!_daily)
            _daily.emplace();
        // The weekly list is searched only when the daily one has no match. An id found in neither
        // raises nothing.
        if (!RemoveFrom(*_daily, id) && _weekly)
            RemoveFrom(*_weekly, id);
    } catch (const std::exception& error) {
        Debug::LogException(error, "ChallengeManager.RemoveChallengeWithId");
    }
}

void ChallengeManager::MarkChallengesSeen()
{
    auto* storage = StorageManager::Instance();
    if (storage && storage->MarkChallengesSeen(MaxDailyChallengeId(), MaxWeeklyChallengeId()))
        OnChallengesMarkedAsSeen.Raise();
}

}
