/*
 * Builds and runs the side panel for choosing a gift and sending it to a player, who is handed in
 * through Extras. Filling the panel makes one entry per catalogue gift. A pressed entry marks
 * itself and raises OnGiftSelected; the view then unmarks the others and shows the Send button.
 * Send lets the panel slide away before the request goes out. Disabling the view destroys the
 * entries and clears the selection, so each enabling fills it anew.
 */
#include "table/screen/GiftView.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "net/TableServices.h"
#include "table/screen/GiftManager.h"
#include "ui/SidePopupAnimation.h"
#include "ui/WidgetFactory.h"

namespace qb {

namespace {

using engine::Color;
using engine::TextAnchor;
using engine::Vector2;

constexpr Vector2 Centre { 0.5f, 0.5f };
constexpr Vector2 ItemSize { 170, 210 };
constexpr Color ItemColour { 0.2f, 0.24f, 0.3f, 1 };
constexpr Color Highlight { 0.98f, 0.8f, 0.3f, 1 };
constexpr Color Gold { 0.98f, 0.82f, 0.35f, 1 };
constexpr Color PanelColour { 0.1f, 0.13f, 0.17f, 1 };
constexpr float PanelWidth = 620;

engine::GameObject* BuildGiftItem()
{
    auto* rect = engine::RectTransform::CreateObject("Gift Item");
    rect->SetSizeDelta(ItemSize);
    auto* highlight = WidgetFactory::Panel("Selected", rect->Owner(), Centre, { 0, 0 }, ItemSize, Highlight);
    highlight->Owner()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    // At 160 by 200 inside the 170 by 210 highlight, the background leaves a 5-unit frame on each
    // side to mark a selected entry.
    auto* background = WidgetFactory::Panel("Background", rect->Owner(), Centre, { 0, 0 }, ItemSize - Vector2(10, 10), ItemColour);
    auto* picture = engine::RectTransform::CreateObject("Picture", background->Owner());
    picture->Place({ 0.5f, 1 }, { 0, -66 }, { 110, 110 });
    auto* image = picture->Owner()->AddComponent<engine::Image>();
    // Raycasts are off for the picture, as for the highlight, so that presses reach the
    // background, which carries the button.
    image->SetRaycastTarget(false);
    auto* item = rect->Owner()->AddComponent<GiftItem>();
    item->imageGift = image;
    item->buttonBg = background->Owner()->AddComponent<engine::Button>();
    item->selectedHighlight = highlight->Owner();
    item->textName = WidgetFactory::Label("Name", background->Owner(), { 0.5f, 0 }, { 0, 62 }, { 156, 32 }, "", 24,
        TextAnchor::MiddleCenter, Color::White());
    item->textName->SetWrap(false);
    item->textCost = WidgetFactory::Label("Cost", background->Owner(), { 0.5f, 0 }, { 0, 26 }, { 156, 34 }, "", 28,
        TextAnchor::MiddleCenter, Gold);
    return rect->Owner();
}

}

// ---------------------------------------------------------------- entry

void GiftItem::WhenEnabled()
{
    if (buttonBg)
        _click = buttonBg->OnClick.Subscribe([this] { OnSelect(); });
}

void GiftItem::UpdateData(const GiftData& gift)
{
    _giftData = gift;
    if (textCost)
        textCost->SetText(Helpers::ToCurrency(gift.Price));
    if (textName)
        textName->SetText(gift.Name);
    if (imageGift)
        imageGift->SetSprite(engine::Resources::LoadSprite(gift.AssetPath()));
}

void GiftItem::OnSelect()
{
    // Pressing the selected entry again does nothing: it neither clears the choice nor raises the
    // event twice.
    if (_isSelected)
        return;
    // The entry has to mark itself, because the view's handler only unmarks the others.
    SetIsSelected(true);
    OnGiftSelected.Raise(this);
}

void GiftItem::SetIsSelected(bool selected)
{
    _isSelected = selected;
    if (selectedHighlight)
        selectedHighlight->SetActive(selected);
}

// Empty until UpdateData has given the entry its gift.
std::optional<int> GiftItem::GiftId() const { return _giftData ? std::optional<int>(_giftData->Id) : std::nullopt; }

// ---------------------------------------------------------------- panel

void GiftView::RegisterTemplates() { engine::Resources::RegisterTemplate(GiftItemTemplate, BuildGiftItem); }

void GiftView::Awake() { _leftPopupAnimation = GetComponent<LeftPopupAnimation>(); }

void GiftView::Start()
{
    // Marks the view as started before the first fill; from then on OnEnable does the filling.
    SetIsStarted(true);
    OnAddedToScene();
}

void GiftView::OnEnable()
{
    if (buttonSend)
        _subscriptions += buttonSend->OnClick.Subscribe([this] { engine::FireAndForget(OnClickSend(), "GiftView.OnClickSend"); });
    // The event belongs to the class and not to one entry, so this single subscription also covers
    // the entries FillGifts creates later.
    _subscriptions += GiftItem::OnGiftSelected.Subscribe([this](GiftItem* item) { OnGiftSelected(item); });
    // Skipped on the first enabling, before Start has run, so that the first fill is not done
    // twice.
    if (IsStarted())
        OnAddedToScene();
}

void GiftView::OnDisable()
{
    if (giftContainer)
        Helpers::DestroyChildren(giftContainer);
    // The entries have just been destroyed, so the pointers to them must go as well.
    _giftItems.clear();
    _selectedGift = nullptr;
    _subscriptions.Reset();
}

void GiftView::OnAddedToScene()
{
    // The pointer form of any_cast gives null instead of throwing when Extras is empty or holds
    // another type; the view then has no receiver and Send makes no request.
    const auto* player = std::any_cast<std::shared_ptr<Player>>(&Extras());
    _receivingPlayer = player ? *player : nullptr;
    FillGifts();
}

void GiftView::FillGifts()
{
    _giftItems.clear();
    // Clears the choice before the old entries are destroyed, which also hides the Send button
    // until a gift is picked.
    SetSelectedGift(nullptr);
    if (!giftContainer)
        return;
    Helpers::DestroyChildren(giftContainer);
    auto* gifts = GiftManager::Instance();
    // Without a catalogue the panel stays empty; it is not filled later by itself, but at the next
    // enabling.
    if (!gifts || !gifts->GiftList())
        return;
    for (const auto& gift : *gifts->GiftList()) {
        auto* entry = engine::Resources::Instantiate(giftItemPrefab, giftContainer);
        auto* item = entry ? entry->GetComponentInChildren<GiftItem>(true) : nullptr;
        if (!item)
            continue;
        item->UpdateData(gift);
        _giftItems.push_back(item);
    }
}

void GiftView::OnGiftSelected(GiftItem* item)
{
    SetSelectedGift(item);
    // SetIsSelected raises no event, so unmarking the others does not lead back into this handler.
    for (auto* other : _giftItems)
        if (other != item)
            other->SetIsSelected(false);
}

void GiftView::SetSelectedGift(GiftItem* item)
{
    _selectedGift = item;
    if (buttonSend)
        Helpers::SetActive(buttonSend, item != nullptr);
    if (buttonContainer)
        buttonContainer->SetActive(item != nullptr);
}

engine::Task<> GiftView::OnClickSend()
{
    // The gift and the receiver are read before the wait: if the view is disabled while it hides,
    // OnDisable clears _selectedGift and the choice would be lost.
    const std::optional<int> giftId = _selectedGift ? _selectedGift->GiftId() : std::nullopt;
    const auto receiver = _receivingPlayer;
    if (_leftPopupAnimation)
        co_await _leftPopupAnimation->AnimateHide();
    // The panel has closed by now even when the gift or the receiver is missing and nothing is
    // sent.
    if (giftId && receiver)
        TableServices::SendGift(receiver->Id, giftId);
}

GiftView* BuildGiftView(engine::GameObject* canvas)
{
    // Entries are instantiated from this template, so it is registered before the view exists.
    GiftView::RegisterTemplates();
    auto* root = WidgetFactory::ScreenRoot("Gifts", canvas)->Owner();
    auto* backdrop = WidgetFactory::Backdrop(root);
    auto* modal = backdrop->Owner()->AddComponent<engine::Button>();
    auto* panel = engine::RectTransform::CreateObject("Panel", root);
    // Anchored to the left edge from bottom to top, so the size delta of 620 by 0 means 620 wide
    // and as tall as the root.
    panel->SetAnchors({ 0, 0 }, { 0, 1 });
    panel->SetPivot({ 0, 0.5f });
    panel->SetSizeDelta({ PanelWidth, 0 });
    panel->SetAnchoredPosition({ 0, 0 });
    panel->Owner()->AddComponent<engine::Image>()->SetColor(PanelColour);
    WidgetFactory::Label("Title", panel->Owner(), { 0.5f, 1 }, { 0, -60 }, { PanelWidth - 40, 70 }, "Send a Gift", 46,
        TextAnchor::MiddleCenter, Color::White());
    auto* close = WidgetFactory::LabelledButton("Close", panel->Owner(), { 1, 1 }, { -50, -60 }, { 64, 64 }, "X",
        WidgetFactory::Palette::Decline);
    auto* grid = engine::RectTransform::CreateObject("Gift Container", panel->Owner());
    grid->SetAnchors({ 0, 0 }, { 1, 1 });
    // Deltas on stretched anchors are taken off the panel's size: 620 - 40 = 580 wide, enough for
    // three cells and two gaps, 3 * 170 + 2 * 20 = 550.
    grid->SetSizeDelta({ -40, -280 });
    grid->SetAnchoredPosition({ 0, 10 });
    auto* layout = grid->Owner()->AddComponent<engine::GridLayoutGroup>();
    layout->SetCellSize(ItemSize);
    layout->SetSpacing({ 20, 20 });
    layout->SetChildAlignment(TextAnchor::UpperCenter);
    auto* sendArea = engine::RectTransform::CreateObject("Send Area", panel->Owner());
    sendArea->Place({ 0.5f, 0 }, { 0, 80 }, { PanelWidth, 110 });
    auto* send = WidgetFactory::LabelledButton("Send", sendArea->Owner(), Centre, { 0, 0 }, { 300, 90 }, "Send",
        WidgetFactory::Palette::Accept);

    auto* view = root->AddComponent<GiftView>();
    view->SetKey(ViewKey::Gifts);
    view->giftContainer = grid->Owner();
    view->buttonSend = send;
    // The whole send area is given to the view as well, so it disappears together with its button
    // when nothing is selected.
    view->buttonContainer = sendArea->Owner();
    auto* animation = root->AddComponent<LeftPopupAnimation>();
    animation->buttonClose = close;
    animation->buttonModal = modal;
    animation->background = WidgetFactory::FadeGroup(backdrop->Owner());
    animation->content = panel;
    animation->view = view;
    return view;
}

}
