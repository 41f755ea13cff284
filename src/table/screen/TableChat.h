#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "table/screen/EmojiManager.h"
#include "ui/IStartable.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}

namespace qb {

class ToggleButton;

// One preset line of the chat panel; a tap raises OnChatMessageSelected with it.
class TableChatMessageItem final : public engine::Component {
public:
    static inline engine::Event<const std::string&> OnChatMessageSelected;

    const std::string& Message() const { return _message; }
    void SetMessage(std::string message);
    void OnClickMessage() { OnChatMessageSelected.Raise(_message); }

protected:
    void Awake() override;
    void Start() override { ShowMessage(); }
    void OnEnable() override;
    void OnDisable() override { _click.Reset(); }

private:
    void ShowMessage();

    std::string _message;
    engine::Button* _button { nullptr };
    engine::Subscription _click;
};

// One emoji of the chat panel; a tap raises OnEmojiSent with its id.
class TableEmojiItem final : public engine::Component {
public:
    static inline engine::Event<int> OnEmojiSent;

    // Scene settings.
    float _emojiSize { 96 };
    engine::GameObject* _container { nullptr };

    std::optional<EmojiData> Data;
    void OnSelectEmoji();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _click.Reset(); }

private:
    engine::Button* _button { nullptr };
    engine::Subscription _click;
};

// The table's slide-in panel of preset lines and emojis. Picking one sends it and closes
// the panel; what was sent shows only when the server's message for it arrives.
class TableChat final : public IStartable {
public:
    static constexpr float ShowHideDuration = 0.4f;
    static constexpr const char* MessageItemTemplate = "Prefabs/Table/ChatMessageItem";
    static constexpr const char* EmojiItemTemplate = "Prefabs/Table/EmojiItem";

    // Scene settings.
    ToggleButton* _tableChatButton { nullptr };
    std::string _chatMessageItemPrefab { MessageItemTemplate };
    std::string _emojiItemPrefab { EmojiItemTemplate };
    engine::RectTransform* _mainContainer { nullptr };
    engine::GameObject* _rightContainer { nullptr };
    engine::GameObject* _messageContainer { nullptr };
    engine::GameObject* _emojiContainer { nullptr };
    std::vector<std::string> _defaultMessages;
    engine::Button* _modalButton { nullptr };
    float _showHideDuration { ShowHideDuration };
    engine::RectTransform* _shownPosition { nullptr };

    // Open or opening, until a closing slide ends. Cards are not taken while it is set.
    static bool IsVisible() { return _isVisible; }

    // The entry templates the panel is filled from.
    static void RegisterTemplates();

    void Show(float duration);
    engine::Task<> Hide(float duration);
    void ForceHide();
    void FillData();

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    void OnTableChatButtonStateChanged(bool isOn);
    void OnChatMessageSelected(const std::string& text);
    void OnEmojiSelected(int emojiId);
    void CreateChatMessageItem(const std::string& text);
    void CreateEmojiItem(const EmojiData& emoji);
    engine::Tween Slide(engine::Vector2 to, float duration, engine::Ease ease);
    static void SetVisible(bool visible);

    static inline bool _isVisible { false };
    engine::Vector2 _hiddenX;
    engine::Vector2 _shownX;
    int _slideGeneration { 0 };
    engine::SubscriptionSet _subscriptions;
};

// The chat button and its panel over the table, on the given parent (the table screen).
TableChat* BuildTableChat(engine::GameObject* parent);

// A one-tap button of the end-of-hand screen that sends its fixed line.
class EndingAnimationChatButton final : public IStartable {
public:
    // Scene settings.
    engine::Text* textLabel { nullptr };
    std::string message;

    void OnClickSend();

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _click.Reset(); }

private:
    engine::Button* _button { nullptr };
    engine::Subscription _click;
};

}
