/*
 * Load picks the picture's source and shows it at once, or shows the default avatar while a
 * download runs. The answer comes back through GetPictureCallback, which compares its id with
 * _currentFbId before showing it. Sprites reach the image through ShowSprite, which does nothing
 * without one.
 */
#include "ui/FacebookImageLoader.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"

namespace qb {

namespace {

FacebookImageLoader::SpritePtr DefaultAvatar() { return PlayerPicturesSeam->DefaultAvatar(); }

}

void FacebookImageLoader::Awake() { _image = GetComponent<engine::Image>(); }

void FacebookImageLoader::OnDestroy()
{
    // Reset needs the image to clear its sprite, so the pointer is dropped afterwards.
    Reset();
    _image = nullptr;
}

void FacebookImageLoader::ShowSprite(SpritePtr sprite)
{
    if (_image)
        _image->SetSprite(std::move(sprite));
}

void FacebookImageLoader::Load(const std::string& fbId, int avatarId)
{
    if (avatarId > 0) {
        ShowSprite(PlayerPicturesSeam->AvatarSprite(avatarId));
        return;
    }
    if (fbId.empty()) {
        ShowSprite(DefaultAvatar());
        return;
    }
    if (fbId != _currentFbId && PlayerPicturesSeam->HasFacebookAccessToken()) {
        ShowSprite(nullptr);
        // Recorded before the request goes out, so that its answer finds a matching id.
        _currentFbId = fbId;
        engine::Handle<FacebookImageLoader> self(this);
        PictureDownloadsSeam->Request(fbId + "/picture?type=large", [self, fbId](const PictureAnswer& answer) {
            if (auto* loader = self.Get())
                loader->GetPictureCallback(fbId, answer);
        });
    }
    ShowSprite(DefaultAvatar());
}

void FacebookImageLoader::GetPictureCallback(const std::string& fbId, const PictureAnswer& answer)
{
    // On an error the image is left as it is.
    if (!answer.Error.empty()) {
        engine::Debug::LogWarning("GetPictureCallback error = " + answer.Error);
        return;
    }
    // An answer for an id asked for before the latest one is stale: the picture on show stays.
    if (fbId != _currentFbId)
        return;
    ShowSprite(answer.Picture);
}

void FacebookImageLoader::Reset()
{
    ShowSprite(nullptr);
    // Requests are made for non-empty ids only, so clearing this turns away answers still under
    // way.
    _currentFbId.clear();
}

}
