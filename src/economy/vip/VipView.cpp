/*
 * Shows the VIP ladder as a sliding row of level panels, with a progress bar and three benefit
 * boxes for the panel in the middle. BuildVipView lays out the widgets; on Start the view makes a
 * panel for each level and then, after a short delay, moves the carousel to the player's own
 * level. A finished move raises OnPanelCentered, and the view answers by rewriting the bar and the
 * benefits for that panel. Level data is shared with VipManager, and the player's level is looked
 * up again whenever it is needed.
 */
#include "economy/vip/VipView.h"

#include "economy/EconomyDialog.h"
#include "account/UserManager.h"
#include "engine/BuildScope.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/CollectionExtensions.h"
#include "foundation/Helpers.h"
#include "lobby/LobbyWidgets.h"
#include "ui/PanelAnimation.h"
#include "ui/ProgressBar.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetKit.h"

#include <fmt/format.h>

namespace qb {

using engine::Vector2;
using W = LobbyWidgets;
using P = LobbyPalette;

namespace {

constexpr Vector2 Centre { 0.5f, 0.5f };

}

// ---------------------------------------------------------------- carousel

engine::GameObject* PanelCarousel::AddPanel(int index, const std::function<engine::GameObject*(engine::GameObject*)>& make)
{
    if (!content)
        return nullptr;
    // The new panel is created as a child of the content, because the child order there is what
    // gives a panel its index.
    engine::GameObject* panel = make(content->Owner());
    if (panel)
        panel->SetSiblingIndex(index);
    // Inserting in the middle shifts the later panels, so the whole row is laid out again.
    Arrange();
    return panel;
}

int PanelCarousel::PanelCount() const { return content ? static_cast<int>(content->Owner()->ChildCount()) : 0; }

// Panel i sits at i times the spacing, so 640 gives 0, 640, 1280 and so on; the vertical position
// is kept.
void PanelCarousel::Arrange()
{
    for (int i = 0; i < PanelCount(); ++i)
        if (auto* rect = content->Owner()->Child(i)->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({ panelSpacing * static_cast<float>(i), rect->AnchoredPosition().y });
}

// The arrows ask for the neighbour of the current index without checking the ends, as MoveTo
// clamps it. OnDisable drops these subscriptions, so enabling again does not double them.
void PanelCarousel::OnEnable()
{
    if (buttonPrevious)
        _listeners += buttonPrevious->OnClick.Subscribe([this] { MoveTo(_current - 1); });
    if (buttonNext)
        _listeners += buttonNext->OnClick.Subscribe([this] { MoveTo(_current + 1); });
}

// Slides the content the opposite way to the panel's offset: for index 2 at spacing 640 the
// content goes to -1280, which brings the panel at 1280 to the middle. _current changes at once,
// before the slide ends, so a quick second click counts from the new target.
void PanelCarousel::MoveTo(int index)
{
    if (!content || PanelCount() == 0)
        return;
    // The empty row has already returned, so the upper bound is at least 0, as std::clamp
    // requires.
    _current = std::clamp(index, 0, PanelCount() - 1);
    Helpers::SetActive(buttonPrevious, _current > 0);
    Helpers::SetActive(buttonNext, _current + 1 < PanelCount());
    // A slide still running would compete with the new one for the same position.
    UiTweens::Stop(content);
    // The carousel may be destroyed before the slide ends, so the callback goes through a handle.
    // It also carries its own target index, since _current may have moved on by then.
    engine::Handle<PanelCarousel> self(this);
    const int arrived = _current;
    UiTweens::MoveAnchored(content, { -panelSpacing * static_cast<float>(_current), content->AnchoredPosition().y }, MoveSeconds)
        .SetEase(engine::Ease::OutCubic)
        .OnComplete([self, arrived] {
            if (auto* carousel = self.Get())
                carousel->OnPanelCentered.Raise(arrived);
        });
}

// ---------------------------------------------------------------- level panel

void VipLevelItem::WhenAwake() { _rect = GetComponent<engine::RectTransform>(); }

// Fills the panel for a level and for the player's standing at this moment. Nothing here follows
// later changes of the points, so the method must be called again to show them.
void VipLevelItem::SetVipLevel(VipLevelPtr level)
{
    _vipLevel = std::move(level);
    if (_rect)
        _rect->SetSizeDelta({ SelectedWidth, _rect->SizeDelta().y });
    // Without a level the panel shows a placeholder name and neither icon; the points and tier
    // texts keep what they had.
    if (!_vipLevel) {
        if (textVipLevelName)
            textVipLevelName->SetText("VIP null");
        Helpers::SetActive(iconLock, false);
        Helpers::SetActive(iconBadge, false);
        return;
    }
    if (textVipLevelName)
        textVipLevelName->SetText(_vipLevel->Name);
    auto* vip = VipManager::Instance();
    const VipLevelPtr current = vip ? vip->CurrentVipLevelData() : nullptr;
    // Standing is judged by level ids, so ids have to rise along the ladder. With no current level
    // known, the panel counts as locked.
    const bool locked = !current || _vipLevel->Id > current->Id;
    const bool isCurrent = current && _vipLevel->Id == current->Id;
    Helpers::SetActive(iconLock, locked);
    Helpers::SetActive(iconBadge, !locked);
    if (textVipPointsRequired) {
        auto* user = UserManager::Instance();
        // Widened to 64 bits before subtracting. A level at 1000 points and a player with 750 give
        // 250; the number is shown just for locked levels.
        const int64_t missing = static_cast<int64_t>(_vipLevel->PointsRequired) - (user ? user->VipPoints() : 0);
        textVipPointsRequired->SetText(locked ? "You need " + Helpers::ToCurrency(missing) + " VIP points to reach this level!"
                                              : isCurrent ? "CURRENT" : "ACHIEVED");
    }
    if (textVipTier)
        textVipTier->SetText(MathExtensions::ToRomanLetter(_vipLevel->Tier));
}

// ---------------------------------------------------------------- benefit row

void VipBenefitItem::SetTitle(std::string text)
{
    title = std::move(text);
    Write();
}

// The text is stored as well as written, so Start can write it again from the fields.
void VipBenefitItem::SetValue(std::string text)
{
    value = std::move(text);
    Write();
}

void VipBenefitItem::Write()
{
    if (textTitle)
        textTitle->SetText(title);
    if (textValue)
        textValue->SetText(value);
}

// ---------------------------------------------------------------- screen

void VipView::Start()
{
    // The flag tells later OnEnable calls that the panels exist and the current level can be shown
    // straight away.
    SetIsStarted(true);
    BuildCarousel();
    ShowCurrentLevel().Forget("VipView");
}

void VipView::OnEnable()
{
    View::OnEnable();
    if (buttonClose)
        _listeners += buttonClose->OnClick.Subscribe([this] {
            // With a PanelAnimation on the same object the closing is left to it; otherwise the
            // view hides directly.
            if (auto* animation = GetComponent<PanelAnimation>())
                animation->Hide(0).Forget("VipView");
            else
                Hide();
        });
    if (buttonShop)
        _listeners += buttonShop->OnClick.Subscribe([] {
            if (auto* views = ViewManager::Instance())
                views->Show(ViewKey::Shop);
        });
    if (carousel)
        _listeners += carousel->OnPanelCentered.Subscribe([this](int index) { PanelCentered(index); });
    // Before Start has run there are no panels to move to, and Start makes this call itself.
    if (IsStarted())
        ShowCurrentLevel().Forget("VipView");
}

void VipView::BuildCarousel()
{
    _vipLevelItems.clear();
    auto* vip = VipManager::Instance();
    if (!carousel || !panelTemplate || !vip)
        return;
    for (size_t i = 0; i < vip->LevelList.size(); ++i) {
        // AddPanel hands back a plain object, so the lambda keeps the typed item here. It stays
        // null when the carousel has no content or the template makes nothing, and the level is
        // then skipped.
        VipLevelItem* item = nullptr;
        carousel->AddPanel(static_cast<int>(i), [&](engine::GameObject* parent) {
            item = panelTemplate(parent);
            return item ? item->Owner() : nullptr;
        });
        if (!item)
            continue;
        item->SetVipLevel(vip->LevelList[i]);
        _vipLevelItems.push_back(item);
    }
}

// Waits first, then looks up the player's level, so points that arrive during the wait are
// counted. The bar and benefits are filled at once; the move then ends in PanelCentered, which
// fills them again for the panel that arrived.
engine::Task<> VipView::ShowCurrentLevel()
{
    engine::Handle<VipView> self(this);
    co_await engine::Delay(1);
    auto* vip = VipManager::Instance();
    // The view may have been destroyed during the wait, so its members are touched only after the
    // handle has been checked.
    if (!self.Get() || !vip)
        co_return;
    const VipLevelPtr current = vip->CurrentVipLevelData();
    if (!current)
        co_return;
    UpdateProgress(*current);
    UpdateBenefits(*current);
    for (size_t i = 0; i < _vipLevelItems.size(); ++i)
        if (_vipLevelItems[i]->VipLevel() && _vipLevelItems[i]->VipLevel()->Id == current->Id && carousel)
            carousel->MoveTo(static_cast<int>(i));
}

void VipView::PanelCentered(int index)
{
    // Indexes come from the carousel's child count, which is kept apart from this list, hence the
    // range check before the lookup.
    if (index < 0 || static_cast<size_t>(index) >= _vipLevelItems.size() || !_vipLevelItems[index]->VipLevel())
        return;
    const VipLevelData& level = *_vipLevelItems[index]->VipLevel();
    auto* vip = VipManager::Instance();
    const VipLevelPtr current = vip ? vip->CurrentVipLevelData() : nullptr;
    // The player's points say something about their own level alone, so the bar is hidden while
    // another panel is in the middle.
    Helpers::SetActive(progressBar, current && current->Id == level.Id);
    UpdateProgress(level);
    UpdateBenefits(level);
}

void VipView::UpdateProgress(const VipLevelData& level)
{
    if (!progressBar)
        return;
    // The bar runs from this level's points to the next level's: 1500 points between levels at
    // 1000 and 3000 give start 1000, value 1500 and end 3000.
    progressBar->startValue = level.PointsRequired;
    auto* user = UserManager::Instance();
    // The top level has nothing to climb towards, so value and end are both its own requirement.
    if (level.IsMax)
        progressBar->SetValues(level.PointsRequired, level.PointsRequired, true);
    else
        progressBar->SetValues(user ? user->VipPoints() : 0, level.NextPoints, true);
}

void VipView::UpdateBenefits(const VipLevelData& level)
{
    if (vipBenefitLuckyWheel)
        vipBenefitLuckyWheel->SetValue(fmt::format("{0}%", level.LuckyWheelReward));
    if (vipBenefitDaily)
        vipBenefitDaily->SetValue(fmt::format("{0}%", level.DailyReward));
    if (vipBenefitPurchase)
        vipBenefitPurchase->SetValue(fmt::format("{0}%", level.PurchaseReward));
    // The boxes pop in one after another at 0.2, 0.4 and 0.6 seconds; a missing box is skipped
    // without using up a step.
    float delay = 0.2f;
    for (VipBenefitItem* benefit : { vipBenefitPurchase, vipBenefitLuckyWheel, vipBenefitDaily }) {
        auto* rect = benefit ? benefit->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect)
            continue;
        // Centring another panel soon after would otherwise leave the earlier scaling running on
        // the same box.
        UiTweens::Stop(rect);
        rect->SetLocalScale({ 0, 0, 0 });
        engine::Handle<engine::RectTransform> row(rect);
        // The box stays at scale 0 until its turn, jumps to 1.25 and eases back to 1. The handle
        // covers a box destroyed during the delay.
        engine::Tweens::DelayedCall(delay, [row] {
            if (auto* target = row.Get()) {
                target->SetLocalScale(BenefitStartScale);
                UiTweens::Scale(target, 1, 0.4f).SetEase(engine::Ease::OutExpo);
            }
        }).SetTarget(rect);
        delay += 0.2f;
    }
}

// ---------------------------------------------------------------- builder

namespace {

VipLevelItem* BuildLevelPanel(engine::GameObject* parent)
{
    engine::BuildScope scope;
    // The panel is 600 wide against a spacing of 640, which leaves a gap of 40 between neighbours.
    auto* panel = W::FramedPanel("VIP Level", parent, Centre, { 0, 0 }, { VipLevelItem::SelectedWidth, 380 }, P::FeltDark, P::Gold, 4);
    auto* item = panel->Owner()->AddComponent<VipLevelItem>();
    auto* podium = W::Rect("Podium", panel->Owner(), { 0.5f, 0 }, { 0, 40 }, { 360, 50 });
    W::Fill(podium, P::WoodLight)->SetRaycastTarget(false);
    item->podium = podium->Owner();
    // Low enough under the level's name to leave it room.
    auto* badge = W::Coin("Badge", panel->Owner(), Centre, { 0, 28 }, 130, P::Gold, "");
    item->iconBadge = badge->Owner();
    // The tier label is a sibling of the badge, not its child, so the numeral stays when
    // SetVipLevel hides the badge of a locked level.
    item->textVipTier = W::Label("Tier", panel->Owner(), Centre, { 0, 28 }, { 130, 80 }, "", 58, P::Wood);
    auto* lock = W::FramedPanel("Lock", panel->Owner(), { 1, 1 }, { -60, -60 }, { 70, 70 }, P::Locked, P::Muted, 3);
    W::Label("Mark", lock->Owner(), Centre, { 0, 0 }, { 70, 70 }, "LOCK", 18, P::Muted);
    item->iconLock = lock->Owner();
    item->textVipLevelName = W::Label("Name", panel->Owner(), { 0.5f, 1 }, { 0, -50 }, { 560, 60 }, "", 44, P::Gold);
    item->textVipPointsRequired = W::Label("Points", panel->Owner(), { 0.5f, 0 }, { 0, 110 }, { 560, 60 }, "", 24, P::Cream);
    item->textVipPointsRequired->SetWrap(true);
    return item;
}

// The title serves both as the object's name and as the caption; the value stays blank until
// UpdateBenefits sets it.
VipBenefitItem* Benefit(engine::GameObject* parent, Vector2 position, const std::string& title)
{
    auto* row = W::FramedPanel(title, parent, Centre, position, { 360, 130 }, P::Wood, P::Gold, 3);
    auto* benefit = row->Owner()->AddComponent<VipBenefitItem>();
    benefit->textTitle = W::Label("Title", row->Owner(), { 0.5f, 1 }, { 0, -30 }, { 340, 40 }, "", 24, P::Muted);
    benefit->textValue = W::Label("Value", row->Owner(), Centre, { 0, -16 }, { 340, 60 }, "", 48, P::Gold);
    benefit->SetTitle(title);
    return benefit;
}

}

VipView* BuildVipView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    auto [root, panel] = BuildEconomyDialog(canvas, "VIP Screen", { 1400, 940 }, 6);
    auto* view = root->AddComponent<VipView>();
    W::Label("Title", panel->Owner(), { 0.5f, 1 }, { 0, -55 }, { 800, 70 }, "VIP CLUB", 56, P::Gold);
    view->buttonClose = W::Button("Close", panel->Owner(), { 1, 1 }, { -50, -50 }, { 70, 70 }, "X", P::Red, 36);

    // At 1240 wide the mask shows the middle panel whole and 280 of each neighbour, whose near
    // edge lies 340 from the centre.
    auto* window = W::Rect("Levels", panel->Owner(), Centre, { 0, 160 }, { 1240, 400 });
    window->Owner()->AddComponent<engine::RectMask2D>();
    // A zero-sized content at the centre makes position 0 the middle of the window, which the
    // offsets in MoveTo rely on.
    auto* content = W::Rect("Content", window->Owner(), Centre, { 0, 0 }, { 0, 0 });
    auto* carousel = window->Owner()->AddComponent<PanelCarousel>();
    carousel->content = content;
    // The arrows are centred on the window's edges at 620 either side, so they belong to the outer
    // panel; inside the window the mask would cut them in half.
    carousel->buttonPrevious = W::Button("Previous", panel->Owner(), Centre, { -620, 160 }, { 80, 120 }, "<", P::WoodLight, 48);
    carousel->buttonNext = W::Button("Next", panel->Owner(), Centre, { 620, 160 }, { 80, 120 }, ">", P::WoodLight, 48);
    view->carousel = carousel;
    view->panelTemplate = BuildLevelPanel;

    view->progressBar = WidgetKit::Bar("VIP Progress", panel->Owner(), Centre, { 0, -90 }, { 800, 40 });
    W::Label("Progress Caption", panel->Owner(), Centre, { 0, -50 }, { 800, 30 }, "VIP POINTS", 22, P::Muted);
    view->vipBenefitPurchase = Benefit(panel->Owner(), { -400, -230 }, "Purchase Bonus");
    view->vipBenefitLuckyWheel = Benefit(panel->Owner(), { 0, -230 }, "Lucky Wheel Bonus");
    view->vipBenefitDaily = Benefit(panel->Owner(), { 400, -230 }, "Daily Bonus Extra");
    view->buttonShop = W::Button("Shop", panel->Owner(), { 0.5f, 0 }, { 0, 70 }, { 480, 80 }, "EARN VIP POINTS IN THE SHOP", P::Play, 26);
    view->SetKey(ViewKey::Vip);
    return view;
}

}
