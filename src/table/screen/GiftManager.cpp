#include "table/screen/GiftManager.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "foundation/JsonExtensions.h"
#include "net/UserActionDispatcher.h"
#include "net/UserServices.h"
#include "table/model/ActionDispatcher.h"

namespace qb {

void GiftManager::Awake()
{
    _subscriptions += UserActionDispatcher::WhenGiftsReceived.Subscribe([this](const nlohmann::json& list) { Authorized(list); });
    _subscriptions += ActionDispatcher::WhenGiftSent.Subscribe([this](const nlohmann::json& message) { GiftSent(message); });
}

void GiftManager::OnDestroy()
{
    _subscriptions.Reset();
    MonoSingleton::OnDestroy();
}

void GiftManager::Authorized(const nlohmann::json& giftList)
{
    _giftList = GiftData::FromJArray(giftList);
    // A repeated id keeps the first gift of that id, as the list shows it first.
    std::map<int, GiftData> dictionary;
    for (const auto& gift : *_giftList)
        dictionary.try_emplace(gift.Id, gift);
    _giftDictionary = std::move(dictionary);
    engine::Debug::Log("There are " + std::to_string(_giftList->size()) + " gift list.");
}

const GiftData* GiftManager::Find(int giftId) const
{
    auto found = _giftDictionary.find(giftId);
    return found == _giftDictionary.end() ? nullptr : &found->second;
}

void GiftManager::GiftSent(const nlohmann::json& message)
{
    const GiftData* gift = Find(JsonExtensions::GetInt(message, "gift_id", -1));
    if (!gift) {
        engine::Debug::LogError("Invalid gift sent!");
        return;
    }
    const GiftData sent = *gift;
    const int receiverId = JsonExtensions::GetInt(message, "recv_pl_id");
    const int senderId = JsonExtensions::GetInt(message, "send_pl_id");
    auto* user = UserManager::Instance();
    if (user && senderId == user->ProfileId)
        UserServices::RefreshChips();
    OnGiftSent.Raise(sent, receiverId, senderId);
}

}
