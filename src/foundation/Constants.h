#pragma once

namespace qb {

// Category id of a store product.
struct BuyableProductCategory final {
    static constexpr int Chips = 1;
    static constexpr int Gems = 2;
    static constexpr int MegaSpin = 3;
    static constexpr int PiggyBank = 4;
};

// Names of the client's own analytics events.
struct CustomFirebaseEvent final {
    static constexpr const char* Logout = "logout";
    static constexpr const char* FirstGamePlayed = "first_game_played";
    static constexpr const char* FifthGamePlayed = "fifth_game_played";
};

// Object tags: every card is tagged "Card", every end-of-hand group "CardContainer".
struct CustomTags final {
    static constexpr const char* CardContainer = "CardContainer";
    static constexpr const char* Card = "Card";
};

// Card motion timings on the table, in seconds.
struct GameConstants final {
    static constexpr float DealDuration = 0.25f;
    static constexpr float TakeDuration = 0.4f;
    static constexpr float DelayBetweenCardDeal = 0.15f;
    static constexpr float CardFlipDuration = 0.2f;
    static constexpr float CardFlipDurationHalved = 0.1f;
    static constexpr float EndingOpenDuration = 0.3f;
};

// The "reason" of the table-leave reply.
struct LeaveReason final {
    static constexpr int Normal = 0;
    static constexpr int Idle = 1;
    static constexpr int NotEnoughChips = 2;
};

// Platform ids of the account and of store purchases.
struct Platform final {
    static constexpr int Facebook = 0;
    static constexpr int Ios = 1;
    static constexpr int Android = 2;
};

// Sign-up source texts of the device-check reply.
struct SignUpSource final {
    static constexpr const char* None = "none";
    static constexpr const char* Guest = "guest";
    static constexpr const char* Facebook = "facebook";
    static constexpr const char* Firebase = "firebase";
};

}
