/*
 * Names the steps of the sign-in checks and turns each into text for the log. The numbers are not
 * the running order: LoginManager::Init starts with CheckingFirebase (6) and goes on to
 * CheckingFacebook (1).
 */
#pragma once

#include <string_view>

namespace qb {

// Progress of the sign-in service checks; a report, not a guard.
enum class LoginState {
    // Both the initial value and the end of a check that found no session.
    LoggedOut = 0,
    CheckingFacebook = 1,
    GettingFacebookProfile = 2,
    FacebookProfileFetched = 3,
    GettingFacebookFriends = 4,
    FacebookReady = 5,
    CheckingFirebase = 6,
    ObtainingFirebaseToken = 7,
    FirebaseReady = 8,
};

constexpr std::string_view LoginStateName(LoginState state)
{
    switch (state) {
    case LoginState::LoggedOut: return "LoggedOut";
    case LoginState::CheckingFacebook: return "CheckingFacebook";
    case LoginState::GettingFacebookProfile: return "GettingFacebookProfile";
    case LoginState::FacebookProfileFetched: return "FacebookProfileFetched";
    case LoginState::GettingFacebookFriends: return "GettingFacebookFriends";
    case LoginState::FacebookReady: return "FacebookReady";
    case LoginState::CheckingFirebase: return "CheckingFirebase";
    case LoginState::ObtainingFirebaseToken: return "ObtainingFirebaseToken";
    case LoginState::FirebaseReady: return "FirebaseReady";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Unknown";
}

}
