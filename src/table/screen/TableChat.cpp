/*
 * Builds and runs the table's chat panel. BuildTableChat registers the entry templates, lays out
 * the widgets and hands them to TableChat, which fills the panel with preset lines and emojis. The
 * panel hears a pick through the entries' static events, sends it through TableServices and
 * closes. It slides between two positions recorded at the start, and a counter of slides decides
 * whether a hide that has been waiting may still finish. The button at the end of a hand works
 * without the panel and sends its own fixed message.
 */
#include "table/screen/TableChat.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PropertyTween.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "net/TableServices.h"
#include "table/cards/TableChatState.h"
#include "table/model/TutorialManager.h"
#include "ui/ToggleButton.h"
#include "ui/UiTweens.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetKit.h"

namespace qb {

namespace {

constexpr engine::Color LineColour { 0.96f, 0.94f, 0.89f, 1 };
constexpr engine::Color LineInk { 0.16f, 0.16f, 0.2f, 1 };
constexpr engine::Vector2 LineSize { 380, 46 };
constexpr float LineSpacing = 5;
constexpr engine::Vector2 EmojiCell { 96, 96 };
constexpr float EmojiSpacing = 8;
constexpr float ColumnGap = 24;
constexpr float Margin = 20;
// Margin, lines, gap, four emoji cells with three spaces, margin: 20 + 380 + 24 + 384 + 24 + 20 =
// 852.
constexpr float PanelWidth = Margin + LineSize.x + ColumnGap + 4 * EmojiCell.x + 3 * EmojiSpacing + Margin;
constexpr float ContentTop = 76;
// Room for eight lines: 76 + 8 * 51 + 20 = 504. The 8 is the number of preset lines and appears
// again in the height of the line container, so a ninth line needs both changed.
constexpr float PanelHeight = ContentTop + 8 * (LineSize.y + LineSpacing) + Margin;
// The panel hangs below the table's header.
constexpr float ClearOfHeader = 94;
constexpr engine::Color PanelColour { 0.1f, 0.13f, 0.17f, 1 };

const std::vector<std::string> PresetLines { "Hello!", "Good luck!", "Nice move!", "Well played!", "Thanks!", "Oops!",
    "Hurry up, please!", "Good game!" };

engine::GameObject* BuildMessageItem()
{
    auto* rect = engine::RectTransform::CreateObject("Chat Line");
    rect->SetSizeDelta(LineSize);
    rect->Owner()->AddComponent<engine::Image>()->SetColor(LineColour);
    rect->Owner()->AddComponent<engine::Button>();
    // The label is 24 narrower than the line, which leaves 12 free at either side of the text.
    auto* label = WidgetFactory::Label("Text", rect->Owner(), { 0.5f, 0.5f }, { 0, 0 }, LineSize - engine::Vector2(24, 0), "", 26,
        engine::TextAnchor::MiddleLeft, LineInk);
    label->SetWrap(false);
    // Added after the button because the item's Awake looks the button up.
    rect->Owner()->AddComponent<TableChatMessageItem>();
    return rect->Owner();
}

engine::GameObject* BuildEmojiItem()
{
    auto* rect = engine::RectTransform::CreateObject("Emoji Entry");
    rect->SetSizeDelta(EmojiCell);
    rect->Owner()->AddComponent<engine::Image>()->SetColor({ 1, 1, 1, 0.08f });
    rect->Owner()->AddComponent<engine::Button>();
    auto* holder = engine::RectTransform::CreateObject("Picture", rect->Owner());
    // The holder is 8 smaller than the cell, so the emoji keeps 4 free on each side.
    holder->Place({ 0.5f, 0.5f }, { 0, 0 }, { EmojiCell.x - 8, EmojiCell.y - 8 });
    auto* item = rect->Owner()->AddComponent<TableEmojiItem>();
    item->_container = holder->Owner();
    return rect->Owner();
}

}

// ---------------------------------------------------------------- entries

void TableChatMessageItem::Awake() { _button = GetComponentInChildren<engine::Button>(true); }

void TableChatMessageItem::OnEnable()
{
    if (_button)
        _click = _button->OnClick.Subscribe([this] { OnClickMessage(); });
}

// The text is kept in the item as well as shown on the label, so a press need not read it back
// from the widget.
void TableChatMessageItem::SetMessage(std::string message)
{
    _message = std::move(message);
    ShowMessage();
}

void TableChatMessageItem::ShowMessage()
{
    if (auto* label = GetComponentInChildren<engine::Text>(true))
        label->SetText(_message);
}

void TableEmojiItem::Awake() { _button = GetComponentInChildren<engine::Button>(true); }

// The picture is made here and not in Awake, because the panel assigns Data after the entry has
// been instantiated. An entry without data stays an empty cell.
void TableEmojiItem::Start()
{
    if (!Data || !_container)
        return;
    // The prefab's own size is replaced, so that emojis of different sizes fit the same cell.
    if (auto* picture = engine::Resources::Instantiate(Data->Prefab, _container))
        engine::RectTransform::Of(picture)->SetSizeDelta({ _emojiSize, _emojiSize });
}

void TableEmojiItem::OnEnable()
{
    if (_button)
        _click = _button->OnClick.Subscribe([this] { OnSelectEmoji(); });
}

void TableEmojiItem::OnSelectEmoji()
{
    // The entry passes on just the id and sends nothing itself; the panel listens and does the
    // sending.
    if (Data)
        OnEmojiSent.Raise(Data->Id);
}

// ---------------------------------------------------------------- panel

void TableChat::RegisterTemplates()
{
    // The templates have to be registered before FillData instantiates entries, so BuildTableChat
    // calls this ahead of everything else.
    engine::Resources::RegisterTemplate(MessageItemTemplate, BuildMessageItem);
    engine::Resources::RegisterTemplate(EmojiItemTemplate, BuildEmojiItem);
}

void TableChat::WhenAwake()
{
    // The flag outlives any one panel; a fresh engine starts with it down.
    static const bool resetHooked = [] {
        // The initialiser of a function's static variable runs once, so one hook is added however
        // many panels wake. It calls a static method and holds no panel, so it stays valid after
        // they are gone.
        engine::Application::AddResetHook([] { SetVisible(false); });
        return true;
    }();
    (void)resetHooked;
}

// Both positions must be read while the panel still rests beyond the edge; read during a slide,
// the hidden position would be wrong from then on. Despite their names the two fields hold whole
// positions, not just x.
void TableChat::WhenStarted()
{
    if (_mainContainer)
        _hiddenX = _mainContainer->AnchoredPosition();
    if (_shownPosition)
        _shownX = _shownPosition->AnchoredPosition();
    if (_modalButton)
        Helpers::SetActive(_modalButton, false);
}

void TableChat::WhenAddedToScene()
{
    // With a duration of 0 there is no slide to wait for, so Hide places the panel and lowers the
    // flag in one go.
    engine::FireAndForget(Hide(0), "TableChat.Hide");
    FillData();
}

void TableChat::WhenEnabled()
{
    if (_tableChatButton)
        _subscriptions += _tableChatButton->OnStateChanged.Subscribe([this](ToggleButton*, bool isOn) { OnTableChatButtonStateChanged(isOn); });
    // The modal covers the table while the panel is open, so a press beside the panel closes it.
    if (_modalButton)
        _subscriptions += _modalButton->OnClick.Subscribe([this] { ForceHide(); });
    _subscriptions += TableChatMessageItem::OnChatMessageSelected.Subscribe([this](const std::string& text) { OnChatMessageSelected(text); });
    _subscriptions += TableEmojiItem::OnEmojiSent.Subscribe([this](int emojiId) { OnEmojiSelected(emojiId); });
}

void TableChat::WhenDisabled()
{
    _subscriptions.Reset();
    if (_messageContainer)
        Helpers::DestroyChildren(_messageContainer);
    if (_emojiContainer)
        Helpers::DestroyChildren(_emojiContainer);
}

void TableChat::FillData()
{
    if (_messageContainer) {
        // Filling again replaces the lines instead of adding a second set.
        Helpers::DestroyChildren(_messageContainer);
        for (const auto& line : _defaultMessages)
            CreateChatMessageItem(line);
    }
    // Without an emoji manager the panel still opens, with the preset lines alone.
    if (auto* emojis = EmojiManager::Instance(); emojis && _emojiContainer)
        for (const auto& emoji : emojis->EmojiList())
            CreateEmojiItem(emoji);
    if (_tableChatButton) {
        auto* tutorial = TutorialManager::Instance();
        // Chat is not offered in the tutorial. A missing tutorial manager counts as not being in
        // it.
        Helpers::SetActive(_tableChatButton, !(tutorial && tutorial->InTutorialMode()));
    }
}

void TableChat::CreateChatMessageItem(const std::string& text)
{
    auto* entry = engine::Resources::Instantiate(_chatMessageItemPrefab, _messageContainer);
    if (!entry)
        return;
    if (auto* item = entry->GetComponentInChildren<TableChatMessageItem>(true))
        item->SetMessage(text);
}

void TableChat::CreateEmojiItem(const EmojiData& emoji)
{
    auto* entry = engine::Resources::Instantiate(_emojiItemPrefab, _emojiContainer);
    if (!entry)
        return;
    // Set before the entry's Start runs, which needs it to make the picture.
    if (auto* item = entry->GetComponentInChildren<TableEmojiItem>(true))
        item->Data = emoji;
}

// No start position is passed, just the target and a way to read and write the current one, so the
// same call serves both directions.
engine::Tween TableChat::Slide(engine::Vector2 to, float duration, engine::Ease ease)
{
    return engine::TweenProperty(_mainContainer, to, duration, [](engine::RectTransform& r) { return r.AnchoredPosition(); },
        [](engine::RectTransform& r, engine::Vector2 value) { r.SetAnchoredPosition(value); })
        .SetEase(ease);
}

void TableChat::Show(float duration)
{
    SetVisible(true);
    // Makes a Hide that is still waiting give up. If that Hide took number 5, this Show makes it
    // 6, and when the Hide wakes it finds 5 is no longer current and leaves the panel open.
    ++_slideGeneration;
    if (!_mainContainer)
        return;
    // A slide still running the other way has to stop, or two tweens would move the panel at once.
    UiTweens::Stop(_mainContainer);
    if (_modalButton)
        Helpers::SetActive(_modalButton, true);
    // Hide switched the contents off, so they must be back before the panel slides into view.
    if (_rightContainer)
        _rightContainer->SetActive(true);
    Slide(_shownX, duration, engine::Ease::OutQuad);
}

engine::Task<> TableChat::Hide(float duration)
{
    // The panel may be destroyed during the slide. That is why the handle is tested first after
    // the wait and the counter, a member, is read second.
    engine::Handle<TableChat> self(this);
    // Each call takes a new number, so when two hides overlap the earlier one leaves the closing
    // steps to the later.
    const int generation = ++_slideGeneration;
    if (_mainContainer) {
        UiTweens::Stop(_mainContainer);
        // The modal goes at the start of the slide and not at its end, so it stops catching
        // presses as soon as closing begins.
        if (_modalButton)
            Helpers::SetActive(_modalButton, false);
        if (duration <= 0)
            _mainContainer->SetAnchoredPosition(_hiddenX);
        else
            co_await Slide(_hiddenX, duration, engine::Ease::InQuad);
    }
    // A panel opened again while it slid out stays open.
    if (!self || generation != _slideGeneration)
        co_return;
    // The contents are switched off after the slide, so the panel does not slide out empty. The
    // flag is lowered last, which keeps the cards from reacting until the panel is really away.
    if (_rightContainer)
        _rightContainer->SetActive(false);
    SetVisible(false);
}

// The cards ignore the pointer while the panel is open.
void TableChat::SetVisible(bool visible)
{
    // The flag is static and shared by all panels. The copy in TableChatState has to change with
    // it, so the flag should be set through this method alone.
    _isVisible = visible;
    TableChatState::SetChatVisible(visible);
}

// Closes the panel from inside, after a pick or a press on the modal. The toggle is switched off
// too, or it would still read as on and the next press would not open the panel. Should the toggle
// report that change, a second Hide starts and the slide counter sorts the two out.
void TableChat::ForceHide()
{
    if (_tableChatButton)
        _tableChatButton->SetIsOn(false);
    engine::FireAndForget(Hide(ShowHideDuration), "TableChat.Hide");
}

void TableChat::OnTableChatButtonStateChanged(bool isOn)
{
    if (isOn)
        Show(_showHideDuration);
    else
        engine::FireAndForget(Hide(_showHideDuration), "TableChat.Hide");
}

void TableChat::OnChatMessageSelected(const std::string& text)
{
    TableServices::SendChat(text);
    // The panel closes after one message, so sending another means opening it again.
    ForceHide();
}

void TableChat::OnEmojiSelected(int emojiId)
{
    TableServices::SendEmoji(emojiId);
    ForceHide();
}

TableChat* BuildTableChat(engine::GameObject* parent)
{
    TableChat::RegisterTemplates();
    auto* root = engine::RectTransform::CreateObject("Table Chat", parent);
    root->Stretch();
    auto* modal = engine::RectTransform::CreateObject("Chat Modal", root->Owner());
    modal->Stretch();
    // The image dims the table by a quarter and also gives the modal button a surface to be
    // pressed on.
    modal->Owner()->AddComponent<engine::Image>()->SetColor({ 0, 0, 0, 0.25f });
    auto* modalButton = modal->Owner()->AddComponent<engine::Button>();
    auto* toggle = WidgetKit::Toggle("Chat Button", root->Owner(), { 1, 0 }, { -90, 70 }, { 140, 80 }, "Chat");

    // The panel rests beyond the right edge and slides in to the place marked for it.
    auto* panel = engine::RectTransform::CreateObject("Chat Panel", root->Owner());
    // Below the header and above the chat button, which stays in reach to close it again:
    // the preset lines on the left, the emojis on the right, so that it fits a short window.
    panel->SetAnchors({ 1, 1 }, { 1, 1 });
    panel->SetPivot({ 0, 1 });
    panel->SetSizeDelta({ PanelWidth, PanelHeight });
    // The pivot is the panel's upper left corner and the anchor the parent's upper right, so x =
    // 20 puts the whole panel 20 beyond the right edge.
    panel->SetAnchoredPosition({ 20, -ClearOfHeader });
    panel->Owner()->AddComponent<engine::Image>()->SetColor(PanelColour);
    auto* shown = engine::RectTransform::CreateObject("Chat Panel Shown", root->Owner());
    shown->SetAnchors({ 1, 1 }, { 1, 1 });
    shown->SetPivot({ 0, 1 });
    // x = -852 - 20 = -872 for the left edge, so the right edge of the open panel stops 20 short
    // of the parent's. This object shows nothing; its position is read once in WhenStarted.
    shown->SetAnchoredPosition({ -PanelWidth - 20, -ClearOfHeader });
    // The contents hang under one object, so that Hide and Show can switch them together while the
    // panel itself stays active to be moved.
    auto* inside = engine::RectTransform::CreateObject("Right Container", panel->Owner());
    inside->Stretch();
    WidgetFactory::Label("Lines Title", inside->Owner(), { 0.5f, 1 }, { 0, -40 }, { PanelWidth - 2 * Margin, 50 }, "Say something", 32,
        engine::TextAnchor::MiddleLeft, engine::Color::White());
    auto* lines = engine::RectTransform::CreateObject("Chat Lines", inside->Owner());
    lines->SetAnchors({ 0, 1 }, { 0, 1 });
    lines->SetPivot({ 0, 1 });
    lines->SetSizeDelta({ LineSize.x, 8 * (LineSize.y + LineSpacing) });
    lines->SetAnchoredPosition({ Margin, -ContentTop });
    auto* lineLayout = lines->Owner()->AddComponent<engine::VerticalLayoutGroup>();
    lineLayout->SetSpacing(LineSpacing);
    lineLayout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    auto* emojiGrid = engine::RectTransform::CreateObject("Emojis", inside->Owner());
    emojiGrid->SetAnchors({ 1, 1 }, { 1, 1 });
    emojiGrid->SetPivot({ 1, 1 });
    // Four columns and three rows: 408 by 304. The grid's left edge falls at 852 - 20 - 408 = 424,
    // exactly one ColumnGap after the lines, which end at 400.
    emojiGrid->SetSizeDelta({ 4 * EmojiCell.x + 3 * EmojiSpacing, 3 * EmojiCell.y + 2 * EmojiSpacing });
    emojiGrid->SetAnchoredPosition({ -Margin, -ContentTop });
    auto* emojiLayout = emojiGrid->Owner()->AddComponent<engine::GridLayoutGroup>();
    emojiLayout->SetCellSize(EmojiCell);
    emojiLayout->SetSpacing({ EmojiSpacing, EmojiSpacing });
    emojiLayout->SetChildAlignment(engine::TextAnchor::UpperCenter);

    // The fields are set right after the component is added, so WhenAwake must not rely on them;
    // it uses none.
    auto* chat = root->Owner()->AddComponent<TableChat>();
    chat->_tableChatButton = toggle;
    chat->_mainContainer = panel;
    chat->_rightContainer = inside->Owner();
    chat->_messageContainer = lines->Owner();
    chat->_emojiContainer = emojiGrid->Owner();
    chat->_defaultMessages = PresetLines;
    chat->_modalButton = modalButton;
    chat->_shownPosition = shown;
    return chat;
}

// ---------------------------------------------------------------- end-of-hand button

void EndingAnimationChatButton::WhenAwake() { _button = GetComponent<engine::Button>(); }

// The label shows the very text that a press sends, so what the player reads and what goes out
// cannot differ.
void EndingAnimationChatButton::WhenStarted()
{
    if (textLabel)
        textLabel->SetText(message);
}

void EndingAnimationChatButton::WhenEnabled()
{
    if (_button)
        _click = _button->OnClick.Subscribe([this] { OnClickSend(); });
}

// Sends directly, without raising the panel's events, so an open chat panel is not closed by it.
void EndingAnimationChatButton::OnClickSend() { TableServices::SendChat(message); }

}
