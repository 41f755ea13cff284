// The lucky wheel screen: which wheel stands in front, the spin and purchase requests,
// and the builder that lays the screen out.
#include "economy/wheel/LuckyWheelView.h"

#include "economy/wheel/LuckyWheelManager.h"
#include "economy/wheel/WheelArt.h"
#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ParticleEmitter.h"
#include "engine/SpriteWhenShown.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "foundation/NotificationManager.h"
#include "foundation/SoundManager.h"
#include "lobby/LobbyWidgets.h"
#include "net/UserServices.h"
#include "platform/Billing.h"
#include "ui/ChipLabel.h"
#include "ui/ConfettiFX.h"
#include "ui/CountdownText.h"
#include "ui/MaterialEffects.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"
#include "ui/WidgetFactory.h"

#include <cctype>
#include <cmath>
#include <numbers>

namespace qb {

using engine::Vector2;
using engine::Vector3;
using W = LobbyWidgets;
using P = LobbyPalette;

namespace {

constexpr Vector2 Centre { 0.5f, 0.5f };
// Shared by the slides and by the scaling that runs beside them, so that both end together.
constexpr float Move = 0.5f;

void Play(SoundKey key)
{
    if (auto* sound = SoundManager::Instance())
        sound->PlaySound(key);
}

std::string SpinTitle(const MegaSpin& megaSpin)
{
    std::string title = megaSpin.DisplayName;
    // The cast to unsigned char is required because toupper is undefined for negative values,
    // which a plain char can hold. A wheel named "Gold" gets the title "GOLD SPIN".
    for (char& letter : title)
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    return title + " SPIN";
}

engine::RectTransform* RectOf(engine::Component* component)
{
    return component ? component->GetComponent<engine::RectTransform>() : nullptr;
}

}

void LuckyWheelView::Initialize() { SetCurrentState(LuckyWheelState::Normal); }

// Takes the resting places of the animations from the layout as it was built. The free wheel
// stands at the shown place and the marker at its waiting place, while the mega wheel and its
// title start out at their hidden ones. This has to happen before Open, since any later state
// change moves these same objects.
void LuckyWheelView::Start()
{
    if (auto* free = RectOf(_freeWheel)) {
        _shownWheelPosition = free->LocalPosition();
    }
    if (freeWheelWaitingMarker)
        _freeLuckyHiddenPosition = freeWheelWaitingMarker->LocalPosition();
    if (auto* mega = RectOf(_megaWheel)) {
        _megaLuckyHiddenPosition = mega->LocalPosition();
        _hiddenWheelScale = mega->LocalScale();
    }
    if (_titleLuckyWheel)
        _shownTitlePosition = _titleLuckyWheel->LocalPosition();
    if (titleMegaSpinName)
        _hiddenTitlePosition = titleMegaSpinName->LocalPosition();
    if (_megaGlow)
        _megaGlow->SetAlpha(0);
    // OnEnable opens the screen by itself only when this flag is set. That keeps an earlier enable
    // from moving the wheels before their places are recorded above.
    SetIsStarted(true);
    Open();
}

// Connects the widgets and the manager to this screen and keeps every subscription in _listeners.
// A spin goes from the wheel's button to the server, comes back as OnLuckyWheelRewarded, turns the
// wheel, and ends in the summary.
void LuckyWheelView::OnEnable()
{
    View::OnEnable();
    for (LuckyWheel* widget : { _freeWheel, _megaWheel }) {
        if (!widget)
            continue;
        _listeners += widget->OnSpinCompleted.Subscribe([widget] { widget->Refresh(); });
        // A wheel picked during a transition is ignored, because two running ChangeState tasks
        // would pull the same wheels and titles to different places. SetCurrentState does not test
        // the flag itself.
        _listeners += widget->OnSelected.Subscribe([this, widget] {
            if (!_stateChangeInProgress)
                SetCurrentState(widget == _megaWheel ? LuckyWheelState::Mega : LuckyWheelState::Normal);
        });
        _listeners += widget->OnSpinRewarded.Subscribe([this](const LuckyWheelReward& reward, int64_t vipBonus) {
            if (spinRewardSummary)
                spinRewardSummary->ShowReward(reward, vipBonus);
        });
    }
    // Only the request is sent here. The wheel starts to turn when the reward is known, since
    // Animate needs it to stop at the right slot.
    if (_freeWheel)
        _listeners += _freeWheel->OnSpinInitiated.Subscribe([] { UserServices::SpinLuckyWheel(); });
    if (_megaWheel)
        _listeners += _megaWheel->OnSpinInitiated.Subscribe([this] { MegaSpinInitiated(); });
    if (_buttonClose)
        _listeners += _buttonClose->OnClick.Subscribe([this] { Hide(); });
    // The reward goes to the wheel that was spun. Animate is a task and an event handler cannot
    // await it, so it is left to run by itself; the code after it does not wait for the wheel to
    // stop.
    _listeners += LuckyWheelManager::OnLuckyWheelRewarded.Subscribe([this](const LuckyWheelReward& reward, bool isMega, int64_t vipBonus) {
        if (isMega) {
            if (_megaWheel)
                _megaWheel->Animate(reward, vipBonus).Forget("LuckyWheelView");
            return;
        }
        if (_freeWheel)
            _freeWheel->Animate(reward, vipBonus).Forget("LuckyWheelView");
        // Reached by free spins only, as the mega branch has returned.
        if (auto* notifications = NotificationManager::Instance())
            notifications->FreeSpin();
    });
    _listeners += LuckyWheelManager::OnSelectedMegaSpinChanged.Subscribe([this](const MegaSpinPtr& megaSpin) { ShowMegaTitle(megaSpin); });
    // After a free reward has been shown the mega wheel comes to the front. After a mega reward
    // the state stays as it is.
    _listeners += SpinRewardSummary::OnSpinRewardsShown.Subscribe([this](const LuckyWheelReward& reward) {
        if (!reward.IsMega)
            SetCurrentState(LuckyWheelState::Mega);
    });
    if (IsStarted())
        Open();
}

// Runs at the first start and again at each later enable, so a reopened screen picks up the lists
// the manager holds by then.
void LuckyWheelView::Open()
{
    auto* manager = LuckyWheelManager::Instance();
    if (!manager)
        return;
    // Must come before the wheels are filled, because the mega wheel and its title read the
    // selection made here.
    manager->SelectFirstOrBoughtSpin();
    if (_freeWheel)
        _freeWheel->Init(manager->FreeRewardList, false);
    if (_megaWheel)
        _megaWheel->Init(manager->SelectedMegaSpin(), true);
    if (titleMegaSpinText && manager->SelectedMegaSpin())
        titleMegaSpinText->SetText(SpinTitle(*manager->SelectedMegaSpin()));
    SetCurrentState(LuckyWheelState::Normal);
    Play(SoundKey::LuckyWheelOpenSound);
}

// Types the name of the newly selected wheel letter by letter. A null selection leaves the title
// blank.
void LuckyWheelView::ShowMegaTitle(const MegaSpinPtr& megaSpin)
{
    if (!titleMegaSpinText)
        return;
    // Without this an earlier typing still under way would go on writing its old name into the
    // same label. It is found through the target set at the end of this method.
    engine::Tweens::KillTarget(titleMegaSpinText);
    titleMegaSpinText->SetText("");
    if (!megaSpin)
        return;
    // The name comes from the server, so it is typed as plain text.
    engine::Handle<engine::Text> text(titleMegaSpinText);
    // The label can be destroyed while the typing runs, so the callback holds a handle and looks
    // the label up at each step.
    engine::Tweens::Typewriter(SpinTitle(*megaSpin), 1, [text](const std::string& shown) {
        if (auto* label = text.Get())
            label->SetText(shown);
    }).SetTarget(titleMegaSpinText);
}

// One button both spins and buys. An owned token of the selected wheel is spent on a spin; without
// one, an order for that wheel is created if the device can pay. Buying does not spin: the token
// list changes only when the purchase result reaches the manager.
void LuckyWheelView::MegaSpinInitiated()
{
    auto* manager = LuckyWheelManager::Instance();
    auto* views = ViewManager::Instance();
    if (!manager)
        return;
    const MegaSpinPtr& selected = manager->SelectedMegaSpin();
    // The null test comes first because HasMegaSpinsFor logs an error for a null wheel. With wheel
    // 4 selected, a token of wheel 3 does not count and the purchase path is taken.
    if (selected && manager->HasMegaSpinsFor(selected.get())) {
        UserServices::SpinLuckyWheel(selected.get());
    } else if (!selected) {
        if (views)
            views->Alert("Purchase Failed", "Please try again later. Code: 1xMS0001", "OK");
    } else if (platform::Billing::Current().CanMakePayments()) {
        UserServices::CreateMobileOrder(selected->PlatformSpecificIapId());
    } else if (views) {
        views->Alert("Cannot Make Payments", "User cannot make payments. Code: MW", "OK");
    }
}

// The state is recorded before the animation starts, so asking again for the state being entered
// does nothing. The transition runs on after this returns.
void LuckyWheelView::SetCurrentState(LuckyWheelState state)
{
    if (state == _currentState)
        return;
    _currentState = state;
    ChangeState(state).Forget("LuckyWheelView");
}

// Swaps the front wheel, one step after another: the old title and wheel leave before the new ones
// arrive, because both wheels share one shown place and both titles share another. With every part
// present, the awaited durations add up to four times 0.5 plus 0.25 for the glow, 2.25 in either
// direction, and picking a wheel is ignored for that long.
engine::Task<> LuckyWheelView::ChangeState(LuckyWheelState state)
{
    // The view may be destroyed during any await. After each one the handle is tested before a
    // member is touched, and a step added here needs the same test.
    engine::Handle<LuckyWheelView> self(this);
    _stateChangeInProgress = true;
    if (state == LuckyWheelState::Normal) {
        // The list of mega wheels closes first, while the mega wheel it belongs to is still in
        // front.
        if (_megaWheel)
            _megaWheel->ToggleMegaSpinSelector(false);
        if (_megaGlow) {
            co_await UiTweens::Fade(_megaGlow, 0, 0.25f);
            if (!self.Get())
                co_return;
            // Switched off only after the fade, or the glow would vanish at once. The Mega branch
            // switches it on again.
            Helpers::SetActive(_megaGlow, false);
        }
        co_await HideTitle(titleMegaSpinName);
        if (!self.Get())
            co_return;
        co_await SendAway(_megaWheel, _megaLuckyHiddenPosition);
        if (!self.Get())
            co_return;
        co_await BringIn(_freeWheel);
        if (!self.Get())
            co_return;
        co_await ShowTitle(_titleLuckyWheel);
    } else {
        co_await HideTitle(_titleLuckyWheel);
        if (!self.Get())
            co_return;
        co_await SendAway(_freeWheel, _freeLuckyHiddenPosition);
        if (!self.Get())
            co_return;
        co_await BringIn(_megaWheel);
        if (!self.Get())
            co_return;
        // Opened only when the wheel has reached the front, since the list hangs on the wheel and
        // would otherwise travel and grow with it.
        if (_megaWheel)
            _megaWheel->ToggleMegaSpinSelector(true);
        co_await ShowTitle(titleMegaSpinName);
        if (!self.Get())
            co_return;
        // The selection may have changed during the awaits above, so the manager is asked again
        // and the title is written out in full for the wheel selected now.
        auto* manager = LuckyWheelManager::Instance();
        if (titleMegaSpinText && manager && manager->SelectedMegaSpin())
            titleMegaSpinText->SetText(SpinTitle(*manager->SelectedMegaSpin()));
        if (_megaGlow) {
            Helpers::SetActive(_megaGlow, true);
            // Set to zero before the fade so that the glow rises from nothing, whatever alpha it
            // was left with.
            _megaGlow->SetAlpha(0);
            co_await UiTweens::Fade(_megaGlow, 1, 0.25f);
        }
    }
    // The last await can outlive the view too. Early exits leave the flag set, which does not
    // matter because they happen only when the view is gone.
    if (self.Get())
        _stateChangeInProgress = false;
}

// Moves a waiting wheel to the front at full size. Only the widget is used after the await, so its
// own handle is enough here.
engine::Task<> LuckyWheelView::BringIn(LuckyWheel* widget)
{
    auto* rect = RectOf(widget);
    if (!rect)
        co_return;
    engine::Handle<LuckyWheel> alive(widget);
    Helpers::SetActive(rect, true);
    widget->SetIsMuted(false);
    // Not awaited: it runs beside the scaling below with the same duration and easing, so waiting
    // for the scaling covers both.
    UiTweens::MoveLocal(rect, _shownWheelPosition, Move).SetEase(engine::Ease::OutQuad);
    co_await UiTweens::Scale(rect, 1, Move).SetEase(engine::Ease::OutQuad);
    if (!alive.Get())
        co_return;
    Play(SoundKey::LuckyWheelOpenSound);
    widget->Refresh();
}

// Shrinks a wheel to its waiting place and mutes it on arrival. It stays active and in view there,
// so that it can still be picked to come back. Both wheels use the scale the mega wheel was built
// with.
engine::Task<> LuckyWheelView::SendAway(LuckyWheel* widget, Vector3 waitingPosition)
{
    auto* rect = RectOf(widget);
    if (!rect)
        co_return;
    engine::Handle<LuckyWheel> alive(widget);
    UiTweens::MoveLocal(rect, waitingPosition, Move).SetEase(engine::Ease::OutQuad);
    co_await UiTweens::Scale(rect, _hiddenWheelScale, Move).SetEase(engine::Ease::OutQuad);
    if (alive.Get())
        widget->SetIsMuted(true);
}

engine::Task<> LuckyWheelView::ShowTitle(engine::RectTransform* title)
{
    if (!title)
        co_return;
    // HideTitle leaves the title inactive, so it has to be switched on before it slides in.
    Helpers::SetActive(title, true);
    co_await UiTweens::MoveLocal(title, _shownTitlePosition, Move).SetEase(engine::Ease::OutBack);
}

// Either title leaves for the same hidden place and is switched off there. The handle guards that
// last step against a title destroyed during the slide.
engine::Task<> LuckyWheelView::HideTitle(engine::RectTransform* title)
{
    if (!title)
        co_return;
    engine::Handle<engine::RectTransform> alive(title);
    co_await UiTweens::MoveLocal(title, _hiddenTitlePosition, Move).SetEase(engine::Ease::InBack);
    if (alive.Get())
        Helpers::SetActive(title, false);
}

// ---------------------------------------------------------------- builder

namespace {

// The lights, shade, amounts and pointer are all sized or placed from this, so the wheel can be
// resized here.
constexpr float FaceSize = 600;
constexpr Vector2 WidgetSize { 720, 860 };

// The wheels' pictures are drawn when the screen first opens: a lobby that never opens it holds none of them.
engine::Image* Picture(const std::string& name, engine::GameObject* parent, Vector2 position, Vector2 size,
    engine::SpriteWhenShown::Maker draw)
{
    auto* rect = W::Rect(name, parent, Centre, position, size);
    // Plain white, so that the picture set later keeps its own colours.
    auto* image = W::Fill(rect, { 1, 1, 1, 1 });
    engine::SpriteWhenShown::Attach(image->Owner(), std::move(draw));
    image->SetRaycastTarget(false);
    return image;
}

MegaSpinListItem* BuildMegaSpinItem(engine::GameObject* parent)
{
    // The list calls this through itemTemplate, which can be after the scope of the screen builder
    // has closed, so each card opens its own.
    engine::BuildScope scope;
    // The card's place follows from the children already there: the first stands at -70, the
    // second at -200, the third at -330. A height of 116 in steps of 130 leaves a gap of 14. Other
    // children in the container would push the cards down.
    auto* card = W::FramedPanel("Mega Spin Offer", parent, { 0.5f, 1 }, { 0, -70 - 130 * static_cast<float>(parent->ChildCount()) },
        { 340, 116 }, P::FeltDark, P::Gold, 3);
    auto* selected = W::Rect("Selected", card->Owner(), { 0, 0 }, { 0, 0 }, { 0, 0 });
    // Anchored to opposite corners with no size of its own, the highlight stretches over the whole
    // card.
    selected->SetAnchors({ 0, 0 }, { 1, 1 });
    W::Fill(selected, { 0.96f, 0.78f, 0.32f, 0.3f })->SetRaycastTarget(false);
    auto* item = card->Owner()->AddComponent<MegaSpinListItem>();
    card->Owner()->AddComponent<engine::Button>();
    item->selectedBg = selected->Owner();
    item->textName = W::Label("Name", card->Owner(), { 0, 0.5f }, { 100, 24 }, { 180, 40 }, "", 30, P::Cream,
        engine::TextAnchor::MiddleLeft);
    W::Label("Win Up To", card->Owner(), { 0, 0.5f }, { 80, -20 }, { 140, 30 }, "WIN UP TO", 18, P::Muted,
        engine::TextAnchor::MiddleLeft);
    auto* winUpTo = W::Label("Best Prize", card->Owner(), { 0, 0.5f }, { 200, -20 }, { 110, 30 }, "", 22, P::Gold,
        engine::TextAnchor::MiddleLeft);
    item->textWinUpto = winUpTo->Owner()->AddComponent<ChipLabel>();
    item->textWinUpto->textChips = winUpTo;
    auto* price = W::FramedPanel("Price", card->Owner(), { 1, 0.5f }, { -60, 0 }, { 100, 56 }, P::Play, P::Gold, 2);
    item->textPrice = W::Label("Label", price->Owner(), Centre, { 0, 0 }, { 100, 56 }, "", 24);
    return item;
}

MegaSpinSelector* BuildMegaSpinList(engine::GameObject* parent)
{
    auto* panel = W::FramedPanel("Mega Spin List", parent, Centre, { 590, 0 }, { 380, 520 }, P::Wood, P::Gold, 4);
    W::Label("Title", panel->Owner(), { 0.5f, 1 }, { 0, -30 }, { 340, 40 }, "CHOOSE YOUR WHEEL", 24, P::Gold);
    auto* list = W::Rect("Items", panel->Owner(), { 0.5f, 1 }, { 0, -20 }, { 360, 460 });
    // With the pivot at the top edge the container hangs down from its position, and the cards are
    // counted from there.
    list->SetPivot({ 0.5f, 1 });
    panel->Owner()->AddComponent<engine::CanvasGroup>();
    auto* selector = panel->Owner()->AddComponent<MegaSpinSelector>();
    selector->listContainer = list;
    // The function is handed over, not a finished card, so that the selector can build cards as
    // the catalogue requires.
    selector->itemTemplate = BuildMegaSpinItem;
    return selector;
}

// Builds either wheel from the same parts and fills in the fields that LuckyWheel works with. Both
// kinds get both sets of buttons and decorations; only the list of mega wheels depends on the
// kind.
LuckyWheel* BuildWheelWidget(const std::string& name, engine::GameObject* parent, Vector2 position, float scale, bool mega)
{
    auto* root = W::Rect(name, parent, Centre, position, WidgetSize);
    // Scales everything below the root together. Start reads this value from the mega wheel as the
    // size of a waiting wheel.
    root->SetLocalScale({ scale, scale, 1 });
    auto* widget = root->Owner()->AddComponent<LuckyWheel>();
    widget->isMega = mega;

    // The lights are 60 larger than the face, which leaves a rim of 30 visible all round. The two
    // pictures lie exactly on each other.
    widget->light1 = Picture("Lights 1", root->Owner(), { 0, 40 }, { FaceSize + 60, FaceSize + 60 }, [] { return WheelArt::Lights(false); });
    widget->light2 = Picture("Lights 2", root->Owner(), { 0, 40 }, { FaceSize + 60, FaceSize + 60 }, [] { return WheelArt::Lights(true); });
    // The picture is drawn after this function has returned, so mega is captured by value.
    auto* face = Picture("Wheel", root->Owner(), { 0, 40 }, { FaceSize, FaceSize }, [mega] { return WheelArt::Face(mega); });
    // The amounts are children of the face and turn with it, while the pointer hangs on the root
    // and stays at the top.
    widget->wheel = face->GetComponent<engine::RectTransform>();
    constexpr float Pi = std::numbers::pi_v<float>;
    for (int i = 0; i < WheelArt::SlotCount; ++i) {
        // Slot i sits 45 * i degrees counter-clockwise from the top, its amount read outwards.
        const float angle = static_cast<float>(i) * 2 * Pi / WheelArt::SlotCount;
        // That is 600 * 0.33 = 198 from the middle. Slot 2 is at 90 degrees, where the sine is 1
        // and the cosine 0, so its label stands at (-198, 0), left of the centre.
        const float radius = FaceSize * 0.33f;
        auto* label = W::Label("Reward " + std::to_string(i), face->Owner(), Centre,
            { -std::sin(angle) * radius, std::cos(angle) * radius }, { 150, 44 }, "", 30, P::Cream);
        // Read outwards, turned half round on the left so that no amount stands on its head.
        float turn = static_cast<float>(i) * 45 + 90;
        // Both bounds are exclusive. Slot 1 goes from 135 to -45 and slot 3 from 225 to 45, but
        // slot 0 at 90 and slot 4 at 270 stand upright on the axis and keep their outward reading.
        if (turn > 90 && turn < 270)
            turn -= 180;
        label->GetComponent<engine::RectTransform>()->SetLocalEulerAngles({ 0, 0, turn });
        label->Owner()->AddComponent<engine::CanvasGroup>();
        // Added in slot order, so the index in this list is the slot's number on the wheel.
        widget->textRewards.push_back(label);
    }
    auto* shade = W::Rect("Shade", root->Owner(), Centre, { 0, 40 }, { FaceSize - 60, FaceSize - 60 });
    W::Fill(shade, { 1, 0.95f, 0.7f, 0.35f })->SetRaycastTarget(false);
    widget->shade = shade->Owner()->AddComponent<engine::CanvasGroup>();
    // The face is centred at 40 and reaches up to 340; the pointer's position of 350 lies 10 above
    // that edge.
    auto* pointer = Picture("Pointer", root->Owner(), { 0, 40 + FaceSize / 2 + 10 }, { 72, 96 }, [] { return WheelArt::Pointer(); });
    widget->picker = pointer->GetComponent<engine::RectTransform>();
    // The pivot lies three quarters of the way up the picture, so a rotation swings the tip and
    // hardly moves the top.
    widget->picker->SetPivot({ 0.5f, 0.75f });

    auto* normal = W::Rect("Free Decorations", root->Owner(), Centre, { 0, 0 }, { 0, 0 });
    W::Label("Free Caption", normal->Owner(), Centre, { 0, 40 }, { 100, 40 }, "", 20);
    widget->normalContainer = normal->Owner();
    auto* megaDecor = W::Rect("Mega Decorations", root->Owner(), Centre, { 0, 40 }, { 110, 110 });
    W::Label("Star", megaDecor->Owner(), Centre, { 0, 0 }, { 110, 60 }, "MEGA", 26, P::Ink);
    widget->megaContainer = megaDecor->Owner();

    // The free and the mega button share one place, as do the token count and the countdown below
    // them. Only one of each pair can be shown at a time without overlapping.
    widget->buttonFreeSpin = W::Button("Free Spin", root->Owner(), Centre, { 0, -340 }, { 340, 96 }, "SPIN", P::Play, 44);
    widget->buttonFreeSpin->Owner()->AddComponent<ShiningImage>();
    auto* free = W::Label("Free", widget->buttonFreeSpin->Owner(), { 1, 0.5f }, { -40, 0 }, { 80, 32 }, "FREE", 22, P::Gold);
    widget->textFree = free->Owner();
    widget->buttonMegaSpin = W::Button("Mega Spin", root->Owner(), Centre, { 0, -340 }, { 340, 96 }, "SPIN", P::Red, 44);
    widget->buttonMegaSpin->Owner()->AddComponent<ShiningImage>();
    widget->textPrice = W::Label("Price", widget->buttonMegaSpin->Owner(), { 1, 0.5f }, { -50, 0 }, { 100, 32 }, "", 22, P::Gold);
    widget->textMegaSpins = W::Label("Mega Spins", root->Owner(), Centre, { 0, -404 }, { 500, 36 }, "", 26, P::Gold);
    auto* countdown = W::Label("Next Free Spin", root->Owner(), Centre, { 0, -404 }, { 500, 36 }, "", 26, P::Cream);
    widget->textNextFreeAvailableIn = countdown->Owner()->AddComponent<CountdownText>();
    widget->textNextFreeAvailableIn->_prefix = "Next free spin in ";

    auto* disabler = W::Area("Disabler", root->Owner(), { 0, 0 }, { 1, 1 });
    // Dims the whole widget but takes no raycasts, so it does not block presses by itself.
    W::Fill(disabler, { 0, 0, 0, 0.35f })->SetRaycastTarget(false);
    widget->disabler = disabler->Owner();
    auto* main = W::Area("Select", root->Owner(), { 0, 0 }, { 1, 1 });
    // Invisible, but still a raycast target, which gives the button an area to hit across the
    // whole widget.
    W::Fill(main, { 0, 0, 0, 0 });
    widget->buttonMain = main->Owner()->AddComponent<engine::Button>();
    // As a child of the mega wheel, the list moves and scales with it.
    if (mega)
        widget->megaSpinSelector = BuildMegaSpinList(root->Owner());
    return widget;
}

// Builds the panel that shows what was won, with the spin reward above and the VIP bonus below. It
// covers the whole screen.
SpinRewardSummary* BuildSummary(engine::GameObject* parent)
{
    auto* root = W::Area("Spin Reward Summary", parent, { 0, 0 }, { 1, 1 });
    root->Owner()->AddComponent<engine::CanvasGroup>();
    auto* summary = root->Owner()->AddComponent<SpinRewardSummary>();
    auto* won = W::FramedPanel("Spin Reward", root->Owner(), Centre, { 0, 40 }, { 420, 150 }, P::Wood, P::Gold, 4);
    W::Label("Caption", won->Owner(), { 0.5f, 1 }, { 0, -30 }, { 400, 36 }, "YOU WON", 26, P::Muted);
    summary->chipLabelSpin = W::Label("Amount", won->Owner(), Centre, { 0, -18 }, { 400, 70 }, "", 56, P::Gold);
    summary->spinRewardContainer = won;
    // The upper panel ends at 40 - 75 = -35 and the lower begins at -170 + 60 = -110, so the sign
    // at -70 sits in the gap between them.
    summary->plusSign = W::Label("Plus", root->Owner(), Centre, { 0, -70 }, { 80, 60 }, "+", 60, P::Gold)->GetComponent<engine::RectTransform>();
    auto* vip = W::FramedPanel("VIP Bonus", root->Owner(), Centre, { 0, -170 }, { 360, 120 }, P::FeltDark, P::Gem, 4);
    W::Label("Caption", vip->Owner(), { 0.5f, 1 }, { 0, -24 }, { 340, 32 }, "VIP BONUS", 22, P::Gem);
    summary->chipLabelVipBonus = W::Label("Amount", vip->Owner(), Centre, { 0, -14 }, { 340, 56 }, "", 44, P::Cream);
    summary->vipBonusRewardContainer = vip;
    // The single source lies at the middle of the upper panel; the one for two rewards lies
    // between both panels.
    summary->singleRewardCoinAnimationSource = W::Rect("Single Source", root->Owner(), Centre, { 0, 40 }, { 10, 10 });
    summary->multiRewardCoinAnimationSource = W::Rect("Multi Source", root->Owner(), Centre, { 0, -60 }, { 10, 10 });
    auto* confetti = W::Rect("Confetti", root->Owner(), Centre, { 0, 300 }, { 10, 10 });
    auto* emitter = confetti->Owner()->AddComponent<engine::ParticleEmitter>();
    // All 80 pieces come in one burst, as the steady rate is zero.
    emitter->SetBurst(80);
    emitter->SetRate(0);
    emitter->SetDuration(0);
    emitter->SetLifetime(1.6f);
    emitter->SetSpeed(700);
    emitter->SetDirection(270, 160);
    emitter->SetGravity({ 0, -600 });
    emitter->SetSize(18, 8);
    // The second colour has an alpha of zero, so the pieces fade out as they age.
    emitter->SetColor(P::Gold, { 0.9f, 0.3f, 0.5f, 0 });
    summary->confettiFX = confetti->Owner()->AddComponent<ConfettiFX>();
    return summary;
}

}

// Lays out the screen and hands each part to the view. The positions given here are also the
// animation's data, since Start reads the shown and hidden places from them; moving a wheel or
// title here moves where it slides to and from.
LuckyWheelView* BuildLuckyWheelView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    auto* root = WidgetFactory::ScreenRoot("Lucky Wheel Screen", canvas)->Owner();
    auto* backdrop = WidgetFactory::Backdrop(root, { 0.02f, 0.12f, 0.08f, 0.96f });
    (void)backdrop;
    auto* view = root->AddComponent<LuckyWheelView>();
    // Added before the wheels so that it lies behind them.
    auto* glow = W::Rect("Mega Glow", root, Centre, { 0, -20 }, { 1100, 1000 });
    W::Fill(glow, { 0.6f, 0.3f, 0.8f, 0.18f })->SetRaycastTarget(false);
    view->_megaGlow = glow->Owner()->AddComponent<engine::CanvasGroup>();
    // Never drawn: it only marks where the free wheel waits, mirroring the mega wheel's place at
    // 640 on the other side.
    auto* marker = W::Rect("Free Wheel Waiting", root, Centre, { -640, -60 }, { 10, 10 });
    view->freeWheelWaitingMarker = marker;
    view->_freeWheel = BuildWheelWidget("Free Wheel", root, { 0, -40 }, 1, false);
    view->_megaWheel = BuildWheelWidget("Mega Wheel", root, { 640, -60 }, 0.42f, true);
    auto* title = W::Label("Lucky Wheel Title", root, Centre, { 0, 470 }, { 900, 90 }, "LUCKY WHEEL", 72, P::Gold);
    view->_titleLuckyWheel = title->GetComponent<engine::RectTransform>();
    // Built 230 above the shown title, which is the hidden place for both titles.
    view->titleMegaSpinText = W::Label("Mega Spin Title", root, Centre, { 0, 700 }, { 900, 90 }, "", 72, P::Gold);
    view->titleMegaSpinName = view->titleMegaSpinText->GetComponent<engine::RectTransform>();
    view->_buttonClose = W::Button("Close", root, { 1, 1 }, { -70, -70 }, { 90, 90 }, "X", P::Red, 44);
    // Added last so that the summary lies over the wheels, titles and close button.
    view->spinRewardSummary = BuildSummary(root);
    view->SetKey(ViewKey::LuckyWheel);
    return view;
}

}
