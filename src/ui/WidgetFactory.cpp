/*
 * Creates the basic UI objects in code: each builder makes a named object under a given parent,
 * positions its rect, adds the component that draws or reacts, and returns the pointer a caller
 * needs to go on. Buttons are composed from the panel and label builders, so a change to either
 * shows in them too. No state is kept between calls.
 */
#include "ui/WidgetFactory.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qb {

engine::RectTransform* WidgetFactory::ScreenRoot(const std::string& name, engine::GameObject* canvas)
{
    auto* root = engine::RectTransform::CreateObject(name, canvas);
    root->Stretch();
    return root;
}

engine::Image* WidgetFactory::Backdrop(engine::GameObject* parent, engine::Color colour)
{
    auto* rect = engine::RectTransform::CreateObject("Backdrop", parent);
    rect->Stretch();
    auto* image = rect->Owner()->AddComponent<engine::Image>();
    image->SetColor(colour);
    return image;
}

engine::RectTransform* WidgetFactory::Panel(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
    engine::Vector2 position, engine::Vector2 size, engine::Color colour)
{
    auto* rect = engine::RectTransform::CreateObject(name, parent);
    rect->Place(anchor, position, size);
    rect->Owner()->AddComponent<engine::Image>()->SetColor(colour);
    return rect;
}

engine::Text* WidgetFactory::Label(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
    engine::Vector2 position, engine::Vector2 size, const std::string& text, float fontSize,
    engine::TextAnchor alignment, engine::Color colour)
{
    auto* rect = engine::RectTransform::CreateObject(name, parent);
    rect->Place(anchor, position, size);
    auto* label = rect->Owner()->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetAlignment(alignment);
    label->SetColor(colour);
    // Text takes no taps, so a label lying over a button or panel leaves them to the graphic
    // beneath it.
    label->SetRaycastTarget(false);
    return label;
}

engine::Button* WidgetFactory::LabelledButton(const std::string& name, engine::GameObject* parent,
    engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size, const std::string& label,
    engine::Color colour)
{
    auto* rect = Panel(name, parent, anchor, position, size, colour);
    auto* button = rect->Owner()->AddComponent<engine::Button>();
    // The label covers the whole button, and its font follows the height: a button 100 high gets a
    // font size of 42.
    Label("Label", rect->Owner(), { 0.5f, 0.5f }, { 0, 0 }, size, label, size.y * 0.42f,
        engine::TextAnchor::MiddleCenter, engine::Color::White());
    return button;
}

engine::CanvasGroup* WidgetFactory::FadeGroup(engine::GameObject* object)
{
    // An existing group is reused, so calling this twice on one object still leaves a single group
    // to fade.
    auto* group = object->GetComponent<engine::CanvasGroup>();
    return group ? group : object->AddComponent<engine::CanvasGroup>();
}

}
