/*
 * Strips spaces, tabs and line breaks from both ends of a text; a blank or empty text comes back
 * empty.
 */
#include "account/AccountLook.h"

namespace qb {

std::string TrimmedText(const std::string& text)
{
    constexpr const char* Blanks = " \t\r\n";
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

}
