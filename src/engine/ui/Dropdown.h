#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Sprite.h"
#include "engine/ui/Selectable.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Text;
class Image;

// A choice among options. A tap opens a list of the options over everything else (and a
// full-screen blocker under it that closes the list when tapped); tapping an option
// selects it. The caption shows the selected option.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<const Sprite> image;
    };

    const std::vector<OptionData>& Options() const { return _options; }
    // The value is clamped to the new options (without a notice).
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    int Value() const { return _value; }
    // Clamped to the options; raises OnValueChanged when it changes.
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    void RefreshShownValue();

    Text* CaptionText() const { return _caption.Get(); }
    void SetCaptionText(Text* caption) { _caption = caption; RefreshShownValue(); }
    Image* CaptionImage() const { return _captionImage.Get(); }
    void SetCaptionImage(Image* image) { _captionImage = image; RefreshShownValue(); }

    // The list's rows: each an object named "Item <index>: <text>" with a Button.
    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(_list); }
    float ItemHeight { 60 };

    Event<int> OnValueChanged;

    void OnPointerClick(PointerEventData& data) override;

protected:
    void OnDisable() override;

private:
    void Set(int value, bool notify);
    int Clamp(int value) const;

    std::vector<OptionData> _options;
    int _value { 0 };
    Handle<Text> _caption;
    Handle<Image> _captionImage;
    Handle<GameObject> _list;
    Handle<GameObject> _blocker;
    std::vector<Subscription> _itemListeners;
};

}
