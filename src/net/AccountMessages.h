#pragma once

#include "engine/Seam.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string_view>

namespace qb {

// What the account layer does with the account-family replies the user dispatcher reads.
class AccountChanges {
public:
    virtual ~AccountChanges() = default;
    // A successful "us_18": the server now holds this settings word.
    virtual void SettingsSaved(int settings) = 0;
};

namespace detail {
struct NoAccountChanges final : AccountChanges {
    void SettingsSaved(int) override {}
};
}

inline engine::Seam<AccountChanges> AccountChangesSeam { "AccountChanges", std::make_shared<detail::NoAccountChanges>() };

// The settings and account-deletion codes of the user dispatcher. True when the code is
// one of them (handled or, when it could not be read, logged).
bool HandleAccountMessage(std::string_view code, const nlohmann::json& message);

}
