#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <string_view>

namespace engine {

class Text;

// A one-line text entry. Tapping it focuses it; while focused it takes typed text
// (from the window's keyboard, or from tests through Type and Backspace) and ends
// editing, raising OnEndEdit, when it loses the focus or on Submit.
class InputField : public Selectable, public IPointerClickHandler {
public:
    const std::string& GetText() const { return _text; }
    // Cut to the character limit; raises OnValueChanged when the text changes.
    void SetText(std::string text) { Assign(std::move(text), true); }
    void SetTextWithoutNotify(std::string text) { Assign(std::move(text), false); }

    // At most this many characters (code points); 0 means no limit.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit);

    Text* TextComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    // Shown instead of the text while the field is empty.
    Graphic* Placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // Typing into the focused field; ignored while it is not focused.
    void Type(std::string_view text);
    void Backspace();
    // Ends editing as the return key does: OnSubmit, then OnEndEdit.
    void Submit();

    // The field that has the keyboard, or none.
    static InputField* Focused();

    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;
    Event<const std::string&> OnSubmit;

    void OnPointerClick(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnDisable() override;

private:
    void Assign(std::string text, bool notify);
    void ShowText();

    std::string _text;
    int _characterLimit { 0 };
    bool _focused { false };
    Handle<Text> _textComponent;
    Handle<Graphic> _placeholder;
};

}
