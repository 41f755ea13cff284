#pragma once

#include "engine/Seam.h"
#include "engine/Sprite.h"

#include <functional>
#include <memory>
#include <string>

namespace qb {

// The sprites a player's picture is made of: built-in avatars, the default avatar, and
// whether the social network may be asked for a profile picture. The account layer answers.
class PlayerPictures {
public:
    using SpritePtr = std::shared_ptr<const engine::Sprite>;
    virtual ~PlayerPictures() = default;
    virtual SpritePtr AvatarSprite(int avatarId) const = 0;
    virtual SpritePtr DefaultAvatar() const = 0;
    virtual bool HasFacebookAccessToken() const = 0;
};

// Downloads a social-network profile picture (a graph query, GET) and answers on the main
// thread. The social network's picture service answers.
class PictureDownloads {
public:
    struct Answer {
        std::string Error;
        std::shared_ptr<const engine::Sprite> Picture;
    };
    virtual ~PictureDownloads() = default;
    virtual void Request(const std::string& query, std::function<void(const Answer&)> callback) = 0;
};

namespace detail {
struct NoPlayerPictures final : PlayerPictures {
    SpritePtr AvatarSprite(int) const override { return nullptr; }
    SpritePtr DefaultAvatar() const override { return nullptr; }
    bool HasFacebookAccessToken() const override { return false; }
};
struct NoPictureDownloads final : PictureDownloads {
    void Request(const std::string&, std::function<void(const Answer&)> callback) override
    {
        callback({ "profile pictures cannot be downloaded", nullptr });
    }
};
}

inline engine::Seam<PlayerPictures> PlayerPicturesSeam { "PlayerPictures", std::make_shared<detail::NoPlayerPictures>() };
inline engine::Seam<PictureDownloads> PictureDownloadsSeam { "PictureDownloads", std::make_shared<detail::NoPictureDownloads>() };

}
