#pragma once

namespace qb {

// How the signed-in account is authorized on the server ("auth_type").
struct AuthType {
    static constexpr int None = 0;
    static constexpr int Guest = 1;
    static constexpr int Facebook = 2;
    // An identity-service account; also how a sign-in with Apple is linked.
    static constexpr int Firebase = 3;
};

// Bits of UserManager::Settings, saved on the server.
struct AppSettings {
    static constexpr int SoundFX = 1;
    static constexpr int FriendRequests = 2;
    static constexpr int Music = 4;
    static constexpr int Vibration = 8;
    static constexpr int GameRequests = 16;
    static constexpr int ChallengeRequests = 32;
    static constexpr int All = 63;
};

}
