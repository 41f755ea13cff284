/*
 * Keeps a selected index valid for its options, mirrors it in the caption, and builds the open
 * list from scratch on each Show. The list hangs under the dropdown, while the blocker is placed
 * under the root canvas; each has its own canvas sorted above the rest. A tap on a row or the
 * blocker goes through Hide, which destroys both.
 */
#include "engine/ui/Dropdown.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {
namespace {

// Above every screen's canvas: the list draws and takes taps over everything.
constexpr int ListSortingOrder = 30000;

Canvas* OwnCanvas(GameObject* object, int order)
{
    auto* canvas = object->AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(order);
    return canvas;
}

}

// With no options the value is 0, which then names no option; readers must check for an empty list
// first.
int Dropdown::Clamp(int value) const
{
    if (_options.empty())
        return 0;
    return std::clamp(value, 0, int(_options.size()) - 1);
}

void Dropdown::SetOptions(std::vector<OptionData> options)
{
    _options = std::move(options);
    _value = Clamp(_value);
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts)
{
    // The value needs no clamping, since the list only grows. If it was empty, the value 0 now
    // selects the first new option.
    for (const auto& text : texts)
        _options.push_back({ text, nullptr });
    RefreshShownValue();
}

void Dropdown::ClearOptions()
{
    _options.clear();
    _value = 0;
    RefreshShownValue();
}

void Dropdown::Set(int value, bool notify)
{
    value = Clamp(value);
    if (value == _value)
        return;
    // Stored and shown before the event is raised, so listeners already see the new value.
    _value = value;
    RefreshShownValue();
    if (notify)
        OnValueChanged.Raise(_value);
}

void Dropdown::RefreshShownValue()
{
    const OptionData* option = _options.empty() ? nullptr : &_options[size_t(_value)];
    if (Text* caption = _caption.Get())
        caption->SetText(option ? option->text : std::string {});
    if (Image* image = _captionImage.Get()) {
        image->SetSprite(option ? option->image : nullptr);
        // Disabled when the option has no picture, so that no empty image is drawn.
        image->SetEnabled(option && option->image);
    }
}

void Dropdown::OnPointerClick(PointerEventData&)
{
    if (IsActiveAndEnabled() && IsInteractable())
        Show();
}

void Dropdown::Show()
{
    if (IsExpanded() || !IsActiveAndEnabled() || !IsInteractable() || _options.empty())
        return;
    auto* canvas = GetComponentInParent<Canvas>();
    if (!canvas)
        return;
    // Placed under the root so that the blocker stretches over the whole canvas and not just the
    // dropdown's parent.
    Canvas* root = canvas->RootCanvas();

    auto* blocker = RectTransform::CreateObject("Blocker", root->Owner());
    blocker->Stretch();
    // One below the list, so taps on the rows reach them first.
    OwnCanvas(blocker->Owner(), ListSortingOrder - 1);
    blocker->Owner()->AddComponent<Image>()->SetColor(Color::Clear());
    // Old subscriptions are dropped here and not in Hide, because Hide is itself called from
    // inside these listeners.
    _itemListeners.clear();
    _itemListeners.push_back(blocker->Owner()->AddComponent<Button>()->OnClick.Subscribe([this] { Hide(); }));
    _blocker = blocker->Owner();

    auto* list = RectTransform::CreateObject("Dropdown List", Owner());
    float height = ItemHeight * float(_options.size());
    // Anchored to the dropdown's bottom edge with the pivot at its own top, so the list opens
    // downwards at the dropdown's width. Three options of height 60 make it 180 high.
    list->SetAnchors({ 0, 0 }, { 1, 0 });
    list->SetPivot({ 0.5f, 1 });
    list->SetSizeDelta({ 0, height });
    list->SetAnchoredPosition({ 0, 0 });
    OwnCanvas(list->Owner(), ListSortingOrder);
    list->Owner()->AddComponent<Image>()->SetColor({ 0.95f, 0.95f, 0.95f, 1 });
    _list = list->Owner();

    for (size_t i = 0; i < _options.size(); ++i) {
        auto* item = RectTransform::CreateObject("Item " + std::to_string(i) + ": " + _options[i].text, list->Owner());
        item->SetAnchors({ 0, 1 }, { 1, 1 });
        item->SetPivot({ 0.5f, 1 });
        item->SetSizeDelta({ 0, ItemHeight });
        // Rows are placed from the top down: with height 60, row 2 sits at -120.
        item->SetAnchoredPosition({ 0, -ItemHeight * float(i) });
        auto* background = item->Owner()->AddComponent<Image>();
        background->SetColor(int(i) == _value ? Color { 0.8f, 0.88f, 1, 1 } : Color { 1, 1, 1, 1 });
        int index = int(i);
        // The index is captured by value, since the listener outlives the loop. The list closes
        // before the value is set, so OnValueChanged listeners find it closed.
        _itemListeners.push_back(item->Owner()->AddComponent<Button>()->OnClick.Subscribe([this, index] {
            Hide();
            SetValue(index);
        }));
        auto* label = RectTransform::CreateObject("Item Label", item->Owner());
        label->Stretch(8);
        auto* text = label->Owner()->AddComponent<Text>();
        text->SetText(_options[i].text);
        text->SetFontSize(ItemHeight * 0.5f);
        text->SetAlignment(TextAnchor::MiddleLeft);
        // Lets taps on the label reach the row's button.
        text->SetRaycastTarget(false);
    }
}

void Dropdown::Hide()
{
    if (GameObject* list = _list.Get())
        Destroy(list);
    if (GameObject* blocker = _blocker.Get())
        Destroy(blocker);
    // The handles are emptied at once, so IsExpanded is false on return. Calling Hide with no list
    // open does nothing.
    _list.Reset();
    _blocker.Reset();
}

void Dropdown::OnDisable()
{
    Selectable::OnDisable();
    // The blocker is not a child of the dropdown, so it would stay and keep taking taps if it were
    // not removed here.
    Hide();
}

}
