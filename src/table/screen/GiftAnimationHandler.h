#pragma once

#include "engine/Event.h"
#include "engine/Task.h"
#include "net/GiftMessages.h"
#include "ui/IStartable.h"

#include <string>

namespace qb {

class Avatar;

// Flies each confirmed gift from the sender's seat to the receiver's. Its own object is
// the parent of flying gifts and shares the seats' parent frame.
class GiftAnimationHandler final : public IStartable {
public:
    static constexpr float FinalScale = 0.8f;
    static constexpr float MedianScale = 3;
    static constexpr float Duration = 1;
    static constexpr const char* TableGiftTemplate = "Prefabs/Table/TableGift";

    // Scene settings.
    Avatar* avatarBottom { nullptr };
    Avatar* avatarTop { nullptr };
    std::string giftPrefab { TableGiftTemplate };

    static void RegisterTemplates();

    void OnGiftSent(const GiftData& gift, int receiverId, int senderId);
    // The bottom seat when its player has the id, otherwise the top seat.
    Avatar* FindAvatarWithPlId(int playerId) const;
    engine::Task<> ShowGiftAnimation(GiftData gift, Avatar* sender, Avatar* receiver);

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _subscription.Reset(); }

private:
    engine::Subscription _subscription;
};

}
