/*
 * Turns a session into JSON whose three keys are present each time, with null for a missing name
 * or e-mail.
 */
#include "account/FacebookSessionData.h"

namespace qb {

namespace {

nlohmann::ordered_json TextOrNull(const std::optional<std::string>& text)
{
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

}

nlohmann::ordered_json FacebookSessionData::ToJson() const
{
    return nlohmann::ordered_json { { "uid", Uid }, { "name", TextOrNull(Name) }, { "email", TextOrNull(Email) } };
}

}
