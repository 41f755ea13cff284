/*
 * Keeps the player's lucky wheel state as JSON messages from the server arrive and raises events
 * so that screens can follow it. Authorized takes in the full state once it is received. Spin and
 * purchase results then replace the progress or the token list whole, never adding or removing
 * single entries. Tokens refer to wheels by id, so checks and selection join the token list to the
 * catalogue through that id. The selected wheel is held separately and changes only through
 * SetSelectedMegaSpin.
 */
#include "economy/wheel/LuckyWheelManager.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"
#include "foundation/Results.h"
#include "net/UserActionDispatcher.h"
#include "ui/CountdownText.h"

#include <algorithm>
#include <fmt/format.h>

namespace qb {

using engine::Debug;
using nlohmann::json;

void LuckyWheelManager::Awake()
{
    _authorized = UserActionDispatcher::WhenLuckyWheelReceived.Subscribe([this](const json& wheel) { Authorized(wheel); });
}

void LuckyWheelManager::OnDestroy()
{
    // The handler captures this, and WhenLuckyWheelReceived is not owned by this object, so the
    // subscription has to end before the manager does.
    _authorized.Reset();
    MonoSingleton::OnDestroy();
}

void LuckyWheelManager::SetUserLuckyWheelProgress(std::optional<LuckyWheelProgress> progress)
{
    _progress = progress;
    OnLuckyWheelProgressUpdated.Raise();
}

// The new selection is stored before the event is raised, so a listener may read it from the
// manager as well as from its argument. Null is a valid selection and is announced like any other.
void LuckyWheelManager::SetSelectedMegaSpin(MegaSpinPtr megaSpin)
{
    _selectedMegaSpin = std::move(megaSpin);
    OnSelectedMegaSpinChanged.Raise(_selectedMegaSpin);
}

bool LuckyWheelManager::IsFreeLuckyWheelLocked() const
{
    auto* user = UserManager::Instance();
    return (user ? user->TablesPlayed() : 0) < HandsRequiredToUnlockFreeSpin;
}

// With 7 tables played this gives 10 - 7 = 3. It reaches zero when the lock opens and is negative
// beyond that, so it is a count to show only while IsFreeLuckyWheelLocked holds.
int32_t LuckyWheelManager::HandsLeftToUnlockLuckyWheel() const
{
    auto* user = UserManager::Instance();
    return HandsRequiredToUnlockFreeSpin - (user ? user->TablesPlayed() : 0);
}

LuckyWheelManager::TimePoint LuckyWheelManager::NextFreeAvailableAtDate() const
{
    const TimePoint now = CountdownText::Now();
    return _progress ? now + std::chrono::milliseconds(_progress->NextFreeSpinIn) : now;
}

// A missing key throws and ends the reading here, but the fields assigned before it keep their new
// values. The progress goes first, so its listeners run while the reward, catalogue and token
// lists are still the previous ones.
void LuckyWheelManager::Authorized(const json& luckyWheel)
{
    try {
        SetUserLuckyWheelProgress(LuckyWheelProgress::FromJson(luckyWheel.at("progress")));
        FreeRewardList = LuckyWheelReward::FromJArray(luckyWheel.at("free_rewards"));
        MegaSpinList = MegaSpin::FromJArray(luckyWheel.at("mega_spin_list"));
        UserMegaSpins = UserMegaSpin::FromJArray(luckyWheel.at("user_mega_spins"));
        FreeIntervalInMillis = JsonExtensions::GetInt(luckyWheel, "interval_free_ms");
    } catch (const std::exception& error) {
        Debug::LogException(error, "Exception at LuckyWheelManager.Authorized");
    }
}

void LuckyWheelManager::UpdateProgress(const json& message)
{
    SetUserLuckyWheelProgress(LuckyWheelProgress::FromJson(message.at("progress")));
}

void LuckyWheelManager::LuckyWheelSpun(const json& message)
{
    SetUserLuckyWheelProgress(LuckyWheelProgress::FromJson(message.at("progress")));
    if (const auto owned = message.find("user_mega_spins"); owned != message.end())
        UserMegaSpins = UserMegaSpin::FromJArray(*owned);
    // A positive wheel id marks a mega spin: 3 is mega, while a message without the key reads as
    // -1 and counts as free.
    const bool isMega = JsonExtensions::GetInt(message, "mega_spin_id", -1) > 0;
    const int result = JsonExtensions::GetInt(message, "result");
    if (result == Results::Success) {
        const auto* won = JsonExtensions::TryGetJson(message, "reward");
        if (!won)
            return;
        const int64_t vipBonus = JsonExtensions::GetLong(message, "vip_bonus", 0);
        OnLuckyWheelRewarded.Raise(LuckyWheelReward::FromJson(*won), isMega, vipBonus);
        return;
    }
    const char* failure = nullptr;
    switch (result) {
    case Results::LuckyWheelDateNotReady: failure = "Lucky wheel date not ready for user: {0}"; break;
    case Results::LuckyWheelNotEnoughMegaSpins: failure = "Lucky wheel not enough mega lucky spins for user: {0}"; break;
    case Results::LuckyWheelConsumeError: failure = "Lucky wheel consume error for user: {0}"; break;
    case Results::LuckyWheelNextFreeUpdateError: failure = "Lucky wheel next free update error for user: {0}"; break;
    default: return;
    }
    auto* user = UserManager::Instance();
    // The text is chosen at run time, so fmt::runtime is needed to get past the compile-time check
    // of format strings. {0} becomes the profile id, or 0 when no user is present.
    Debug::LogError(fmt::format(fmt::runtime(failure), user ? user->ProfileId : 0));
}

// The tokens are replaced even when nothing is announced. Selection and event need both a token
// for the bought wheel and that wheel in the catalogue.
void LuckyWheelManager::MegaSpinPurchased(int32_t megaSpinId, const json& userMegaSpins)
{
    UserMegaSpins = UserMegaSpin::FromJArray(userMegaSpins);
    for (const auto& token : UserMegaSpins) {
        MegaSpinPtr bought = GetMegaSpinWithId(token.MegaSpinId);
        if (bought && bought->Id == megaSpinId) {
            SetSelectedMegaSpin(bought);
            OnMegaSpinPurchased.Raise();
            return;
        }
    }
}

bool LuckyWheelManager::OwnsTokenOf(int32_t megaSpinId) const
{
    return std::any_of(UserMegaSpins.begin(), UserMegaSpins.end(),
        [&](const UserMegaSpin& token) { return token.MegaSpinId == megaSpinId; });
}

bool LuckyWheelManager::HasMegaSpinsFor(const MegaSpin* megaSpin) const
{
    if (!megaSpin) {
        Debug::LogError("Mega spin is null at HasMegaSpinsFor");
        return false;
    }
    return OwnsTokenOf(megaSpin->Id);
}

bool LuckyWheelManager::HasMegaSpinsForSelectedSpin() const
{
    if (!_selectedMegaSpin) {
        Debug::LogError("SelectedMegaSpin is null at HasMegaSpinsFor");
        return false;
    }
    return OwnsTokenOf(_selectedMegaSpin->Id);
}

MegaSpinPtr LuckyWheelManager::GetMegaSpinWithId(int32_t id) const
{
    auto found = std::find_if(MegaSpinList.begin(), MegaSpinList.end(), [&](const MegaSpinPtr& spin) { return spin->Id == id; });
    return found == MegaSpinList.end() ? nullptr : *found;
}

// Tokens are tried in list order, and one whose wheel is not in the catalogue is passed over. With
// tokens for wheels 9 and 4 and a catalogue of 2 and 4, wheel 4 is selected; with no tokens it
// would be 2, and with an empty catalogue null.
void LuckyWheelManager::SelectFirstOrBoughtSpin()
{
    for (const auto& token : UserMegaSpins)
        if (MegaSpinPtr owned = GetMegaSpinWithId(token.MegaSpinId)) {
            SetSelectedMegaSpin(owned);
            return;
        }
    SetSelectedMegaSpin(FirstMegaSpin());
}

}
