#pragma once

#include "engine/Component.h"
#include "engine/Sprite.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Image;
}

namespace qb {

// Shows a player's picture: a built-in avatar, the player's social-network profile
// picture, or the default avatar.
class FacebookImageLoader final : public engine::Component {
public:
    using SpritePtr = std::shared_ptr<const engine::Sprite>;
    struct PictureAnswer {
        std::string Error;
        SpritePtr Picture;
    };
    using PictureCallback = std::function<void(const PictureAnswer&)>;

    // What the account layer and the social network (above this layer) answer; unset,
    // there are no avatar sprites, no access token and no picture download.
    static inline std::function<SpritePtr(int avatarId)> AvatarSpriteProvider;
    static inline std::function<SpritePtr()> DefaultAvatarProvider;
    static inline std::function<bool()> HasFacebookAccessTokenProvider;
    // Sends the graph request (GET) and answers on the main thread.
    static inline std::function<void(const std::string& query, PictureCallback)> PictureRequester;

    void Load(const std::string& fbId, int avatarId);
    void Reset();
    const std::string& CurrentFbId() const { return _currentFbId; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void GetPictureCallback(const std::string& fbId, const PictureAnswer& answer);
    void ShowSprite(SpritePtr sprite);

    engine::Image* _image { nullptr };
    std::string _currentFbId;
};

}
