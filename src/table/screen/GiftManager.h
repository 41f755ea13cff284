#pragma once

#include "engine/Event.h"
#include "foundation/MonoSingleton.h"
#include "net/GiftMessages.h"

#include <map>
#include <optional>
#include <vector>

namespace qb {

// The gift catalogue, received at sign-in, and the server's confirmations of gifts sent
// at the table, turned into an event for the table screen.
class GiftManager final : public MonoSingleton<GiftManager> {
public:
    // gift, receiver's player id, sender's player id
    static inline engine::Event<const GiftData&, int, int> OnGiftSent;

    void Authorized(const std::vector<GiftData>& giftList);
    // One successful "tb_3", to sender and receiver alike.
    void GiftSent(const qb::GiftSent& sent);

    // Empty until sign-in.
    const std::optional<std::vector<GiftData>>& GiftList() const { return _giftList; }
    const GiftData* Find(int giftId) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::optional<std::vector<GiftData>> _giftList;
    std::map<int, GiftData> _giftDictionary;
    engine::SubscriptionSet _subscriptions;
};

}
