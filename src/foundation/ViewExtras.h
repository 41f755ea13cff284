#pragma once

#include "engine/Math.h"
#include "foundation/GenericReward.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stack>
#include <string>

namespace qb {

// Records defined by the shop and account layers; screens here only pass them through.
struct InAppProductData;
struct UserProfileData;

// The arguments a screen receives when it is opened by key. The opener fills one and
// hands it over; nobody keeps it afterwards.

struct AlertExtras {
    std::string Title;
    std::string Message;
    std::function<void()> AcceptCallback;
    std::function<void()> DeclineCallback;
    std::string AcceptLabel;
    std::string DeclineLabel;
    // Whether the alert shows its close button (closing without accepting or declining).
    bool IsClosable { true };
};

struct ToastExtras {
    ToastExtras(std::string message, float closeDelay)
        : Message(std::move(message))
        , CloseDelay(closeDelay)
    {
    }

    std::string Message;
    float CloseDelay;
};

// Where an added amount comes from; handed back with the animation id when the screen ends.
enum class CurrencyAddedLocation {
    Default = 0,
    DailyBonus = 1,
    DailyBonusAdReward = 2,
    PostGame = 3,
    LevelReward = 4,
    ChallengeReward = 5,
    Purchase = 6,
};

struct CurrencyAddedExtras {
    int64_t Chips { 0 };
    int32_t Gems { 0 };
    // Whether the fly-in darkens the screen behind it.
    bool ShowModal { false };
    // World points where the chips, gems and XP start flying.
    engine::Vector3 StartPosition;
    engine::Vector3 GemStartPosition;
    engine::Vector3 XpStartPosition;
    // Whether the balance already includes the amount (the counter then runs up to the balance).
    bool CurrencyWasAdded { false };
    qb::CurrencyAddedLocation CurrencyAddedLocation { qb::CurrencyAddedLocation::Default };
    // A new id per opening, so the opener can recognise the end of its own animation.
    std::string AnimationId;
    int32_t Xp { 0 };
};

struct RewardViewExtras {
    // Shown from the top: the last pushed first.
    std::stack<GenericReward> Rewards;
    // Runs when the stack is empty.
    std::function<void()> OnCompleteCallback;
    // Close by itself 250 ms after the callback instead of showing the collect button.
    bool AutoCollect { true };
};

struct NotEnoughChipsViewExtras {
    // How many chips the player lacks.
    int64_t ChipsRequired { 0 };
    // The store product the screen offers, or none.
    std::shared_ptr<const InAppProductData> SuggestedProduct;
};

struct UserProfileExtras {
    std::shared_ptr<const UserProfileData> UserProfile;
    std::string Tab;
};

}
