/*
 * Keeps the gift catalogue as a list in received order and as a map by id, both replaced by
 * Authorized. A confirmed gift is looked up in the map and passed on with its full data, so the
 * catalogue must have arrived first; an unknown id is logged and dropped.
 */
#include "table/screen/GiftManager.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "net/UserActionDispatcher.h"
#include "net/UserServices.h"
#include "table/model/ActionDispatcher.h"

namespace qb {

void GiftManager::Awake()
{
    _subscriptions += UserActionDispatcher::WhenGiftsReceived.Subscribe([this](const std::vector<GiftData>& list) { Authorized(list); });
    _subscriptions += ActionDispatcher::WhenGiftSent.Subscribe([this](const qb::GiftSent& sent) { GiftSent(sent); });
}

void GiftManager::OnDestroy()
{
    _subscriptions.Reset();
    MonoSingleton::OnDestroy();
}

void GiftManager::Authorized(const std::vector<GiftData>& giftList)
{
    _giftList = giftList;
    // A repeated id keeps the first gift of that id, as the list shows it first.
    std::map<int, GiftData> dictionary;
    for (const auto& gift : *_giftList)
        dictionary.try_emplace(gift.Id, gift);
    _giftDictionary = std::move(dictionary);
    engine::Debug::Log("There are " + std::to_string(_giftList->size()) + " gift list.");
}

const GiftData* GiftManager::Find(int giftId) const
{
    // The pointer leads into the map, so it must not be kept past the next Authorized.
    auto found = _giftDictionary.find(giftId);
    return found == _giftDictionary.end() ? nullptr : &found->second;
}

void GiftManager::GiftSent(const qb::GiftSent& sent)
{
    const GiftData* gift = Find(sent.GiftId);
    if (!gift) {
        engine::Debug::LogError("Invalid gift sent!");
        return;
    }
    // Copied because a handler that brings in a new catalogue would leave the pointer dangling.
    const GiftData copy = *gift;
    auto* user = UserManager::Instance();
    // Sending costs chips, so the balance is fetched again when the sender is the local user.
    if (user && sent.SenderId == user->ProfileId)
        UserServices::RefreshChips();
    OnGiftSent.Raise(copy, sent.ReceiverId, sent.SenderId);
}

}
