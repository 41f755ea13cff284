/*
 * Parses the watch-and-win ladder from server JSON and tracks the player's place on it. The
 * manager listens to the dispatcher from Awake on. Authorized stores the progress and the steps,
 * and UserProgressed later moves that stored progress along and announces the finished step. Until
 * the first ladder arrives both optionals are empty, so the current index reads -1 and CurrentStep
 * gives null. Exceptions thrown while a reply is handled are logged here and do not reach the
 * caller.
 */
#include "economy/watchwin/WatchWinManager.h"

#include "engine/Debug.h"
#include "foundation/AdsManager.h"
#include "foundation/JsonExtensions.h"
#include "foundation/MobileDeviceHelper.h"
#include "foundation/NotificationManager.h"
#include "foundation/Results.h"
#include "net/UserActionDispatcher.h"
#include "ui/CountdownText.h"

namespace qb {

using engine::Debug;
using nlohmann::json;

std::string WatchWinStep::PlatformSpecificAdId() const
{
    if (MobileDeviceHelper::IsIOS())
        return IosAdId;
    if (MobileDeviceHelper::IsAndroid())
        return AndroidAdId;
    return AdsManager::TestAdUnitId;
}

// A missing manager counts as a finished ladder. With the current index at 2, step 1 is Completed,
// 2 is Current and 3 is Locked; before any progress is known the index is -1, so step 0 is Locked.
StepperState WatchWinStep::CurrentStepperState() const
{
    auto* manager = WatchWinManager::Instance();
    if (!manager || manager->IsCompleted())
        return StepperState::Completed;
    const int32_t current = manager->CurrentStepIndex();
    if (Index == current)
        return StepperState::Current;
    return Index < current ? StepperState::Completed : StepperState::Locked;
}

WatchWinStep WatchWinStep::FromJson(const json& object)
{
    WatchWinStep step;
    step.Id = JsonExtensions::GetInt(object, "id");
    step.Index = JsonExtensions::GetInt(object, "index");
    step.RewardAmount = JsonExtensions::GetInt(object, "reward_amount");
    step.RewardType = JsonExtensions::GetString(object, "reward_type");
    step.AndroidAdId = JsonExtensions::GetString(object, "android_ad_id", "");
    step.IosAdId = JsonExtensions::GetString(object, "ios_ad_id", "");
    return step;
}

std::vector<WatchWinStep> WatchWinStep::FromJArray(const json& array)
{
    std::vector<WatchWinStep> steps;
    if (!array.is_array()) {
        Debug::LogError("The watch-and-win steps are not a list: " + array.dump());
        return steps;
    }
    for (const json& element : array) {
        try {
            steps.push_back(FromJson(element));
        } catch (const std::exception& error) {
            Debug::LogException(error, "Exception at WatchWinStep.FromJArray");
            // The first element that throws ends the list, and the steps read before it are kept.
            break;
        }
    }
    return steps;
}

std::chrono::system_clock::time_point WatchWinProgress::AvailableAtDate() const
{
    // RenewsIn is in milliseconds: 90000 gives a time 90 seconds from now.
    return CountdownText::Now() + std::chrono::milliseconds(RenewsIn);
}

WatchWinProgress WatchWinProgress::FromJson(const json& object)
{
    WatchWinProgress progress;
    progress.Id = JsonExtensions::GetInt(object, "id");
    progress.CurrentStepIndex = JsonExtensions::GetInt(object, "current_step_index");
    progress.RenewsIn = JsonExtensions::GetLong(object, "renews_in");
    progress.IsCompleted = JsonExtensions::GetBool(object, "is_completed");
    return progress;
}

void WatchWinManager::Awake()
{
    _authorized = UserActionDispatcher::WhenWatchWinReceived.Subscribe([this](const json& watchWin) { Authorized(watchWin); });
}

void WatchWinManager::OnDestroy()
{
    // The handler captures this, so the subscription must end before the manager is gone.
    _authorized.Reset();
    MonoSingleton::OnDestroy();
}

// Matches on Index, not on position in the list. The pointer points into WatchWinSteps and goes
// stale once Authorized replaces that list.
const WatchWinStep* WatchWinManager::CurrentStep() const
{
    const int32_t index = CurrentStepIndex();
    if (!WatchWinSteps || index < 0)
        return nullptr;
    for (const auto& step : *WatchWinSteps)
        if (step.Index == index)
            return &step;
    return nullptr;
}

int32_t WatchWinManager::StepsLeft() const
{
    if (!UserWatchWinProgress || UserWatchWinProgress->IsCompleted)
        return 0;
    // The current step counts as left: 5 steps with the index at 2 leave 3.
    return TotalSteps() - CurrentStepIndex();
}

void WatchWinManager::Authorized(const json& watchWin)
{
    try {
        UserWatchWinProgress = WatchWinProgress::FromJson(watchWin.at("progress"));
        WatchWinSteps = WatchWinStep::FromJArray(watchWin.at("list"));
        if (auto* notifications = NotificationManager::Instance())
            notifications->RemindNextWatchWin();
    } catch (const std::exception& error) {
        Debug::LogException(error, "Exception at WatchWinManager.Authorized");
    }
}

void WatchWinManager::UserProgressed(const json& reply)
{
    try {
        const int result = JsonExtensions::GetInt(reply, "result");
        if (result != Results::Success) {
            Debug::LogError("WatchWin failed with error: " + std::to_string(result));
            return;
        }
        // Parsed before the progress is touched, so a reply without the step changes nothing.
        const WatchWinStep completed = WatchWinStep::FromJson(reply.at("completed_step"));
        if (!UserWatchWinProgress)
            throw std::runtime_error("a step was completed before the ladder was known");
        // The key's presence alone ends the ladder; the index then keeps its last value.
        if (reply.contains("is_completed"))
            UserWatchWinProgress->IsCompleted = true;
        else
            UserWatchWinProgress->CurrentStepIndex = JsonExtensions::GetInt(reply, "next_step_index");
        // Raised last, so listeners already see the new progress.
        OnUserProgressed.Raise(completed);
    } catch (const std::exception& error) {
        Debug::LogException(error, "Exception at WatchWinManager.UserProgressed");
    }
}

}
