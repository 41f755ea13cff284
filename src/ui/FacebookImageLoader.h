/*
 * Callers use Load and Reset; the private callback and the remembered id tie a late download to
 * the request it answers.
 */
#pragma once

#include "engine/Component.h"
#include "engine/Sprite.h"
#include "ui/PlayerPictures.h"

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
    using SpritePtr = PlayerPictures::SpritePtr;
    using PictureAnswer = PictureDownloads::Answer;
    using PictureCallback = std::function<void(const PictureAnswer&)>;

    // An avatarId above 0 wins over fbId; with neither, the default avatar is shown.
    void Load(const std::string& fbId, int avatarId);
    void Reset();
    const std::string& CurrentFbId() const { return _currentFbId; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void GetPictureCallback(const std::string& fbId, const PictureAnswer& answer);
    void ShowSprite(SpritePtr sprite);

    // Null without an Image on the object, and after destruction.
    engine::Image* _image { nullptr };
    // The id last requested for download; empty after Reset.
    std::string _currentFbId;
};

}
