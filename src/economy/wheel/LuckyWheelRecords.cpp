/*
 * Turns the server's wheel JSON into plain records and answers a few questions about them. Each
 * FromJson reads one object, and the list versions run it through ReadList, which logs a failing
 * element instead of passing the exception on. A wheel reads its own reward list the same way, so
 * a bad reward shortens that wheel's list while the wheel itself survives.
 */
#include "economy/wheel/LuckyWheelRecords.h"

#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"
#include "foundation/MobileDeviceHelper.h"

#include <algorithm>

namespace qb {

using nlohmann::json;

namespace {

// A list reader keeps the elements read before the first that fails.
template <class Record, class Read>
std::vector<Record> ReadList(const json& array, const char* what, Read read)
{
    std::vector<Record> list;
    // Anything but an array gives an empty list and a log entry, not an exception, so callers
    // cannot tell it from a list that was sent empty.
    if (!array.is_array()) {
        engine::Debug::LogError(std::string(what) + " is not a list: " + array.dump());
        return list;
    }
    for (const json& element : array) {
        try {
            list.push_back(read(element));
        } catch (const std::exception& error) {
            engine::Debug::LogException(error, std::string("Exception at reading ") + what);
            // Reading stops here instead of skipping the element: if the second of three fails,
            // the list holds one record.
            break;
        }
    }
    return list;
}

std::optional<std::string> OptionalText(const json& object, const char* key) { return JsonExtensions::TryGetString(object, key); }

}

LuckyWheelProgress LuckyWheelProgress::FromJson(const json& object)
{
    // The value is in milliseconds, as the manager adds it to the clock in that unit. Zero or less
    // means the free spin is ready.
    return { JsonExtensions::GetLong(object, "next_free_spin_in") };
}

LuckyWheelReward LuckyWheelReward::FromJson(const json& object)
{
    LuckyWheelReward reward;
    reward.Id = JsonExtensions::GetInt(object, "id");
    reward.RewardAmount = JsonExtensions::GetLong(object, "reward_amount");
    reward.RewardType = JsonExtensions::GetString(object, "reward_type");
    reward.IsMega = JsonExtensions::GetBool(object, "is_mega");
    reward.MegaSpinId = JsonExtensions::GetInt(object, "mega_spin_id", 0);
    return reward;
}

std::vector<LuckyWheelReward> LuckyWheelReward::FromJArray(const json& array)
{
    return ReadList<LuckyWheelReward>(array, "wheel rewards", LuckyWheelReward::FromJson);
}

std::string MegaSpin::PlatformSpecificIapId() const
{
    return (MobileDeviceHelper::IsIOS() ? IosIapId : AndroidIapId).value_or("");
}

std::string MegaSpin::PlatformSpecificPriceLabel() const
{
    return (MobileDeviceHelper::IsIOS() ? IosPriceLabel : AndroidPriceLabel).value_or("");
}

int64_t MegaSpin::MaxReward() const
{
    // Starting from zero makes a wheel without rewards answer 0.
    int64_t best = 0;
    for (const auto& reward : Rewards)
        best = std::max(best, reward.RewardAmount);
    return best;
}

MegaSpinPtr MegaSpin::FromJson(const json& object)
{
    auto spin = std::make_shared<MegaSpin>();
    spin->Id = JsonExtensions::GetInt(object, "id");
    spin->DisplayName = JsonExtensions::GetString(object, "display_name");
    spin->Tier = JsonExtensions::GetInt(object, "tier");
    const json& rewards = object.at("rewards");
    // FromJArray would accept a non-array as an empty list, so the check is made here. The throw
    // makes the whole wheel fail, and when a catalogue is being read it ends with the wheel before
    // this one.
    if (!rewards.is_array())
        throw std::runtime_error("mega spin " + std::to_string(spin->Id) + " has no reward list");
    spin->Rewards = LuckyWheelReward::FromJArray(rewards);
    spin->IosPriceLabel = OptionalText(object, "ios_price_label");
    spin->IosIapId = OptionalText(object, "ios_iap_id");
    spin->AndroidPriceLabel = OptionalText(object, "android_price_label");
    spin->AndroidIapId = OptionalText(object, "android_iap_id");
    return spin;
}

std::vector<MegaSpinPtr> MegaSpin::FromJArray(const json& array)
{
    return ReadList<MegaSpinPtr>(array, "mega spins", MegaSpin::FromJson);
}

UserMegaSpin UserMegaSpin::FromJson(const json& object)
{
    // The first id names the token itself and the second the wheel it pays for; ownership checks
    // compare the second.
    return { JsonExtensions::GetInt(object, "id"), JsonExtensions::GetInt(object, "mega_spin_id") };
}

std::vector<UserMegaSpin> UserMegaSpin::FromJArray(const json& array)
{
    return ReadList<UserMegaSpin>(array, "owned mega spins", UserMegaSpin::FromJson);
}

}
