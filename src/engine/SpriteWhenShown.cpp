#include "engine/SpriteWhenShown.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"
#include "engine/ui/Image.h"

namespace engine {

void SpriteWhenShown::Attach(GameObject* object, Maker make)
{
    if (!object || !make)
        return;
    auto* shown = object->GetComponent<SpriteWhenShown>();
    if (!shown)
        shown = object->AddComponent<SpriteWhenShown>();
    shown->_make = std::move(make);
    if (shown->_shown)
        shown->MakeNow();
}

// A screen built at start-up is enabled when its build ends and hidden by the navigator
// in its first frame: that enable shows nothing yet, so the picture waits for Start,
// which a hidden screen postpones until it is shown.
void SpriteWhenShown::OnEnable()
{
    _shown = true;
    if (World::Get().Flushing() && !_started)
        return;
    MakeNow();
}

void SpriteWhenShown::Start()
{
    _started = true;
    MakeNow();
}

void SpriteWhenShown::OnDisable() { _shown = false; }

void SpriteWhenShown::MakeNow()
{
    if (!_make)
        return;
    auto sprite = std::exchange(_make, nullptr)();
    if (auto* renderer = GetComponent<SpriteRenderer>())
        renderer->SetSprite(sprite);
    else if (auto* image = GetComponent<Image>())
        image->SetSprite(sprite);
    else
        Debug::LogWarning("SpriteWhenShown on '" + Owner()->Name() + "', which has no sprite renderer or image");
}

}
