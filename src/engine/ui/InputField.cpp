/*
 * Keeps a field's text, its focus and the graphics that show it in step. Text changes go through
 * Assign, which cuts, compares, shows and then notifies. Focus follows the event system's
 * selection, whose callbacks lead back into this class, so _focused is updated before anything
 * outside is called.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The text cut after `limit` code points, never inside one.
std::string CutToCharacters(std::string text, int limit)
{
    if (limit <= 0)
        return text;
    int count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(text[i]))
            continue;
        // Cuts where the first character too many begins. With limit 2, "aéb" is four bytes in
        // UTF-8 and is cut at index 3, keeping both bytes of "é".
        if (count == limit)
            return text.substr(0, i);
        ++count;
    }
    return text;
}

}

void InputField::SetCharacterLimit(int limit)
{
    _characterLimit = limit < 0 ? 0 : limit;
    Assign(_text, true);
}

void InputField::SetTextComponent(Text* text)
{
    _textComponent = text;
    ShowText();
}

void InputField::SetPlaceholder(Graphic* placeholder)
{
    _placeholder = placeholder;
    ShowText();
}

void InputField::Assign(std::string text, bool notify)
{
    text = CutToCharacters(std::move(text), _characterLimit);
    // Compared after the cut, so typing into a full field raises nothing.
    if (text == _text)
        return;
    _text = std::move(text);
    ShowText();
    if (notify)
        OnValueChanged.Raise(_text);
}

void InputField::ShowText()
{
    if (Text* text = _textComponent.Get())
        text->SetText(_text);
    if (Graphic* placeholder = _placeholder.Get())
        placeholder->SetEnabled(_text.empty());
}

InputField* InputField::Focused()
{
    GameObject* selected = EventSystem::CurrentSelected();
    if (!selected)
        return nullptr;
    auto* field = selected->GetComponent<InputField>();
    return field && field->IsFocused() ? field : nullptr;
}

void InputField::ActivateInputField()
{
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    // Set here because SetSelected returns early, without OnSelect, when this object is already
    // selected.
    _focused = true;
    EventSystem::SetSelected(Owner());
}

void InputField::DeactivateInputField()
{
    if (!_focused)
        return;
    // Cleared first, so a listener that leads back here cannot raise OnEndEdit twice.
    _focused = false;
    OnEndEdit.Raise(_text);
}

void InputField::Type(std::string_view text)
{
    if (_focused)
        SetText(_text + std::string(text));
}

void InputField::Backspace()
{
    if (!_focused || _text.empty())
        return;
    std::string text = _text;
    // Removes the trailing continuation bytes, then the lead byte below, so one whole character
    // goes.
    while (!text.empty() && IsContinuation(text.back()))
        text.pop_back();
    if (!text.empty())
        text.pop_back();
    SetText(std::move(text));
}

void InputField::Submit()
{
    if (!_focused)
        return;
    OnSubmit.Raise(_text);
    if (EventSystem::CurrentSelected() == Owner())
        EventSystem::SetSelected(nullptr);
    DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData&)
{
    ActivateInputField();
}

void InputField::OnSelect()
{
    if (IsInteractable())
        _focused = true;
}

void InputField::OnDeselect()
{
    DeactivateInputField();
}

void InputField::OnDisable()
{
    Selectable::OnDisable();
    if (EventSystem::CurrentSelected() == Owner())
        EventSystem::SetSelected(nullptr);
    // Execute passes over disabled components, so OnDeselect may not have reached this field.
    DeactivateInputField();
}

}
