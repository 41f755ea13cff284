/*
 * Puts the gift's sprite on the image found at awake; Data is read once, at start, so it must be
 * set before.
 */
#include "table/screen/TableGift.h"

#include "engine/Debug.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"

namespace qb {

void TableGift::WhenAwake() { _image = GetComponent<engine::Image>(); }

void TableGift::WhenStarted()
{
    if (!Data) {
        engine::Debug::LogError("Null gift!");
        return;
    }
    if (_image)
        _image->SetSprite(engine::Resources::LoadSprite(Data->AssetPath()));
}

}
