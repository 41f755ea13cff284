/*
 * Declares stateless calls that return nothing; a caller gets no reply from them directly.
 */
#pragma once

#include <string>

namespace qb {

// Requests of the weekly leagues.
class LeagueServices final {
public:
    static void GetProgress();
    static void GetCups(const std::string& username);
    static void ReadLeagueResult(int resultId);
    static void DismissLeagueWelcome();
};

}
