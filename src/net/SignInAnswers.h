#pragma once

#include "engine/Seam.h"
#include "net/SignInReplies.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace qb {

// The account's parts of the device-check, authorize and reconnect replies. The account
// layer answers.
class AccountReplies {
public:
    virtual ~AccountReplies() = default;
    virtual void UserExists(const DeviceUser& user) = 0;
    virtual void VersionAuthorized(const nlohmann::json& appVersions) = 0;
    // False stops the authorization: the installed version is below the minimum.
    virtual bool CanPlay() = 0;
    virtual void AvatarsAuthorized(const nlohmann::json& avatars) = 0;
    virtual void Authorized(const AuthorizedAccount& account) = 0;
    virtual void SetChips(int64_t chips) = 0;
};

// The table model's parts: the point-gap modifiers, a game in progress at sign-in, and
// the return to the lobby when a resumed session is at no table. The table model answers.
class TableReplies {
public:
    virtual ~TableReplies() = default;
    virtual void PointGaps(const nlohmann::json& modifiers) = 0;
    // Whether the game runs, and the last finished hand if any.
    virtual void GameRestoredAtAuthorize(bool isActive, const nlohmann::json* lastEndResult) = 0;
    virtual void ReturnToLobby() = 0;
};

namespace detail {
struct NoAccountReplies final : AccountReplies {
    void UserExists(const DeviceUser&) override {}
    void VersionAuthorized(const nlohmann::json&) override {}
    bool CanPlay() override { return true; }
    void AvatarsAuthorized(const nlohmann::json&) override {}
    void Authorized(const AuthorizedAccount&) override {}
    void SetChips(int64_t) override {}
};
struct NoTableReplies final : TableReplies {
    void PointGaps(const nlohmann::json&) override {}
    void GameRestoredAtAuthorize(bool, const nlohmann::json*) override {}
    void ReturnToLobby() override {}
};
}

inline engine::Seam<AccountReplies> AccountRepliesSeam { "AccountReplies", std::make_shared<detail::NoAccountReplies>() };
inline engine::Seam<TableReplies> TableRepliesSeam { "TableReplies", std::make_shared<detail::NoTableReplies>() };

}
