/*
 * Runs the welcome and gift popups and builds their widget trees, along with that of the plain
 * welcome-back screen. The builders create the widgets and store them in the views' public fields,
 * which the views test before use. A first showing starts from Start and a later one from
 * OnEnable, both leading to OnScreen. The gift popup takes its reward from the extras of its
 * opener, plays its opening, and asks the server for the reward once it is being closed.
 */
#include "account/WelcomeScreens.h"

#include "account/SettingsView.h"
#include "account/UserManager.h"
#include "engine/Debug.h"
#include "engine/Delay.h"
#include "account/AccountLook.h"
#include "engine/GameObject.h"
#include "engine/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/AnimationHelpers.h"
#include "foundation/SoundManager.h"
#include "foundation/StorageManager.h"
#include "net/UserServices.h"
#include "ui/IncreasingText.h"
#include "ui/UiTweens.h"
#include "ui/ViewAnimation.h"
#include "ui/ViewManager.h"
#include "ui/WidgetFactory.h"

namespace qb {

using engine::Ease;
using engine::Handle;

void WelcomeView::Awake() { _viewAnimation = GetComponent<ViewAnimation>(); }

void WelcomeView::Start()
{
    // From here on OnEnable takes over: it replays the screen on later showings just because this
    // flag is set.
    SetIsStarted(true);
    OnScreen();
    // Recorded in Start and not in OnScreen, so enabling the same view again does not report it a
    // second time.
    if (auto* storage = StorageManager::Instance())
        storage->WelcomeShown();
}

void WelcomeView::OnEnable()
{
    // Subscribed on enable and dropped on disable, so a view shown again does not handle one tap
    // twice.
    if (buttonTutorial)
        _listeners += buttonTutorial->OnClick.Subscribe([this] { StartTutorial(); });
    if (_viewAnimation)
        _listeners += _viewAnimation->OnShowAnimationEnded.Subscribe([] {});
    // On the first enabling Start has yet to run and will call OnScreen itself; without this test
    // the opening would play twice.
    if (IsStarted())
        OnScreen();
}

void WelcomeView::OnScreen()
{
    if (_viewAnimation)
        _viewAnimation->AnimateShow();
    auto* user = UserManager::Instance();
    // Not waited for, so the count runs alongside the show animation. Without a manager the value
    // passed is 0.
    if (textChips)
        engine::FireAndForget(textChips->UpdateValuesAsync(static_cast<float>(user ? user->Chips() : 0), 0, ChipsCountSeconds));
}

void WelcomeView::StartTutorial()
{
    // The animation is passed as a parameter, not captured. Parameters are copied into the
    // coroutine's frame, while captures live in the lambda object, a temporary that is gone once
    // this statement ends and the coroutine is still waiting.
    engine::FireAndForget([](ViewAnimation* animation) -> engine::Task<> {
        if (animation)
            co_await animation->AnimateHide(true);
        // Runs after the hide animation has finished, or at once when there is none.
        TutorialLauncherSeam->StartTutorial();
    }(_viewAnimation));
}

void UnclaimedRewardView::Start()
{
    SetIsStarted(true);
    OnScreen();
}

void UnclaimedRewardView::OnEnable()
{
    if (buttonClose)
        _listeners += buttonClose->OnClick.Subscribe([this] { engine::FireAndForget(Close()); });
    if (IsStarted())
        OnScreen();
}

void UnclaimedRewardView::OnDisable()
{
    _listeners.Reset();
    // Hides the pieces with the popup, so the next showing does not begin with them on screen.
    if (confetti)
        confetti->SetActive(false);
}

void UnclaimedRewardView::OnScreen()
{
    // The pointer form of any_cast gives null for missing or foreign extras instead of throwing.
    // The reward is copied, because Close needs it much later.
    const auto* reward = std::any_cast<UnclaimedRewardData>(&Extras());
    _rewardToClaim = reward ? std::optional(*reward) : std::nullopt;
    if (!_rewardToClaim) {
        engine::Debug::LogError("_rewardToClaim is null!");
        Hide();
        return;
    }
    engine::FireAndForget(OpeningAnimation());
}

// Called before both opening and closing. The wobble repeats without end, so it has to be stopped
// before another scaling takes hold of the box.
void UnclaimedRewardView::StopBox()
{
    if (confetti)
        confetti->SetActive(false);
    // The box is animated in two places, its fade on the canvas group and its scale on the
    // rectangle, so both need stopping.
    UiTweens::Stop(box);
    if (box)
        UiTweens::Stop(engine::RectTransform::Of(box->Owner()));
}

engine::Task<> UnclaimedRewardView::OpeningAnimation()
{
    // The view may be destroyed during a wait, so the handle is tested after the waits before
    // members are touched again.
    Handle<UnclaimedRewardView> self(this);
    StopBox();
    UiTweens::Stop(fadingCanvas);
    auto* boxRect = box ? engine::RectTransform::Of(box->Owner()) : nullptr;
    if (fadingCanvas)
        fadingCanvas->SetAlpha(0);
    // Closing leaves the box faded out and enlarged; alpha 1 and scale 0 bring it back to the
    // start for the next opening.
    if (box)
        box->SetAlpha(1);
    if (boxRect)
        boxRect->SetLocalScale({ 0, 0, 0 });
    // With all widgets present the steps add up: 0.5 seconds of delay and 0.5 of fading bring the
    // confetti at about 1 second, and 0.5 of scaling brings the sound at about 1.5.
    if (fadingCanvas)
        co_await UiTweens::Fade(fadingCanvas, 1, 0.5f).SetDelay(0.5f);
    if (!self)
        co_return;
    if (confetti)
        confetti->SetActive(true);
    if (boxRect)
        co_await UiTweens::Scale(boxRect, 1, 0.5f).SetEase(Ease::OutExpo);
    if (!self)
        co_return;
    if (auto* sound = SoundManager::Instance())
        sound->PlaySound(SoundKey::Confetti, 1);
    // Loops back and forth without end, so it is not awaited: waiting for it would never return.
    // StopBox ends it.
    if (boxRect)
        UiTweens::Scale(boxRect, SmudgeScale, 1).SetLoops(-1, engine::LoopType::Yoyo).SetEase(Ease::InOutElastic);
}

engine::Task<> UnclaimedRewardView::Close()
{
    Handle<UnclaimedRewardView> self(this);
    StopBox();
    // The box grows for 0.5 seconds and then fades for 0.5, and nobody waits for it; the wait
    // below concerns the surrounding canvas alone.
    if (box)
        engine::Sequence::Create()
            .Append(UiTweens::Scale(engine::RectTransform::Of(box->Owner()), BoxOpenScale, 0.5f))
            .Append(UiTweens::Fade(box, 0, 0.5f));
    if (fadingCanvas)
        co_await AnimationHelpers::Disappear(fadingCanvas, 0, 0.4f);
    // The handle is tested first, as _rewardToClaim may not be read once the view is gone. Without
    // a reward there is nothing to claim.
    if (!self || !_rewardToClaim)
        co_return;
    // Copied before hiding, so the claim no longer depends on what the view holds afterwards.
    const int32_t id = _rewardToClaim->Id;
    Hide();
    UserServices::ClaimReward(id);
}

namespace {

using engine::TextAnchor;
using engine::Vector2;
using W = WidgetFactory;
using namespace look;


// Images that merely decorate would otherwise catch taps meant for what lies beneath them. The
// object must carry an Image, as the panels passed here do.
void NoTaps(engine::RectTransform* rect) { rect->Owner()->GetComponent<engine::Image>()->SetRaycastTarget(false); }

// A playing card drawn in flat colours, for the popups' decoration.
void Card(engine::GameObject* parent, const std::string& name, Vector2 position, float angle, const char* rank, engine::Color suit)
{
    auto* card = W::Panel(name, parent, Centre, position, { 120, 170 }, engine::Color::White());
    // The angle is in degrees, and the labels added below are children of the card, so they tilt
    // with it.
    card->SetLocalEulerAngles({ 0, 0, angle });
    NoTaps(card);
    // The anchor { 0, 1 } is the upper left corner, so the offset moves the small rank 30 to the
    // right and 30 down.
    W::Label("Rank", card->Owner(), { 0, 1 }, { 30, -30 }, { 50, 50 }, rank, 34, TextAnchor::MiddleCenter, suit);
    W::Label("Pip", card->Owner(), Centre, { 0, -10 }, { 100, 100 }, rank, 64, TextAnchor::MiddleCenter, suit);
}

}

WelcomeView* BuildWelcomeView(engine::GameObject* canvas)
{
    auto* root = W::ScreenRoot("Welcome", canvas)->Owner();
    auto* backdrop = W::Backdrop(root);
    auto* panel = W::Panel("Welcome Panel", root, Centre, { 0, 0 }, { 1000, 720 }, Felt);
    auto* title = W::Label("Title", panel->Owner(), Top, { 0, -80 }, { 900, 90 }, "Welcome to Quillbrook!", 56, TextAnchor::MiddleCenter, Gold);
    W::Label("Greeting", panel->Owner(), Top, { 0, -160 }, { 900, 60 }, "Pull up a chair: your first chips are on the house.", 30,
        TextAnchor::MiddleCenter, Cream);
    // Opposite tilts of 12 degrees and a middle card placed 20 higher make the three cards a fan.
    Card(panel->Owner(), "Card Left", { -150, 60 }, 12, "A", Ribbon);
    Card(panel->Owner(), "Card Middle", { 0, 80 }, 0, "K", W::Palette::Ink);
    Card(panel->Owner(), "Card Right", { 150, 60 }, -12, "Q", Ribbon);
    auto* chips = W::Panel("Chips", panel->Owner(), Centre, { 0, -130 }, { 520, 90 }, { 0.08f, 0.2f, 0.15f, 1 });
    W::Label("Chips Caption", chips->Owner(), { 0, 0.5f }, { 100, 0 }, { 160, 60 }, "Chips", 32, TextAnchor::MiddleLeft, Gold);
    auto* count = W::Label("Chips Value", chips->Owner(), { 1, 0.5f }, { -170, 0 }, { 300, 70 }, "0", 44, TextAnchor::MiddleRight, Cream);
    auto* increasing = count->Owner()->AddComponent<IncreasingText>();
    // OnScreen starts the count itself, so the text must not also start one when it is enabled.
    increasing->_animateOnEnable = false;
    auto* view = root->AddComponent<WelcomeView>();
    view->SetKey(ViewKey::Welcome);
    view->textChips = increasing;
    view->buttonTutorial = W::LabelledButton("Tutorial", panel->Owner(), { 0.5f, 0 }, { 0, 90 }, { 440, 90 }, "Learn to play", W::Palette::Accept);
    auto* animation = root->AddComponent<ViewAnimation>();
    // The view calls AnimateShow from OnScreen, so the animation must not start on its own.
    animation->manualStart = true;
    animation->background = W::FadeGroup(backdrop->Owner());
    animation->title = title->Owner()->GetComponent<engine::RectTransform>();
    animation->content = W::FadeGroup(panel->Owner());
    // The close button goes to the animation and not to the view, which has no close handling of
    // its own.
    animation->closeButtons.push_back(
        W::LabelledButton("Close Welcome", panel->Owner(), { 1, 1 }, { -55, -55 }, { 76, 76 }, "X", W::Palette::Decline));
    return view;
}

WelcomeBackView* BuildWelcomeBackView(engine::GameObject* canvas)
{
    auto* root = W::ScreenRoot("Welcome Back", canvas)->Owner();
    W::Backdrop(root);
    auto* panel = W::Panel("Welcome Back Panel", root, Centre, { 0, 0 }, { 900, 400 }, Felt);
    W::Label("Title", panel->Owner(), Centre, { 0, 0 }, { 800, 90 }, "Welcome back!", 56, TextAnchor::MiddleCenter, Gold);
    auto* view = root->AddComponent<WelcomeBackView>();
    view->SetKey(ViewKey::WelcomeBack);
    return view;
}

UnclaimedRewardView* BuildUnclaimedRewardView(engine::GameObject* canvas)
{
    auto* root = W::ScreenRoot("Unclaimed Reward", canvas)->Owner();
    auto* view = root->AddComponent<UnclaimedRewardView>();
    view->SetKey(ViewKey::UnclaimedReward);
    auto* shade = W::Backdrop(root, { 0, 0, 0, 0.75f });
    // Title, hint, confetti, box and button all hang under the shade, so fading this one group
    // fades them together.
    view->fadingCanvas = W::FadeGroup(shade->Owner());
    W::Label("Title", shade->Owner(), Top, { 0, -150 }, { 1000, 90 }, "A gift for you!", 60, TextAnchor::MiddleCenter, Gold);
    W::Label("Hint", shade->Owner(), { 0.5f, 0 }, { 0, 250 }, { 1000, 50 }, "Open it to collect your reward", 30,
        TextAnchor::MiddleCenter, Cream);
    auto* confetti = engine::RectTransform::CreateObject("Confetti", shade->Owner());
    confetti->Place(Centre, { 0, 10 }, { 900, 500 });
    const engine::Color colours[] = { Gold, Ribbon, { 0.25f, 0.65f, 0.95f, 1 }, { 0.3f, 0.75f, 0.35f, 1 } };
    for (int i = 0; i < 24; ++i) {
        // A fixed scatter that looks random but is the same each time: piece 1 lands at x 137 -
        // 430 = -293 and y 251 - 240 = 11. The remainders keep the centres within -430 to 429 and
        // -240 to 239, inside the 900 by 500 area.
        const float x = static_cast<float>((i * 137) % 860) - 430;
        const float y = static_cast<float>((i * 251) % 480) - 240;
        auto* piece = W::Panel("Piece " + std::to_string(i), confetti->Owner(), Centre, { x, y }, { 18, 30 }, colours[i % 4]);
        // Tilts range from -45 to 44 degrees; piece 3 gets 111 % 90 - 45 = -24.
        piece->SetLocalEulerAngles({ 0, 0, static_cast<float>(i * 37 % 90) - 45 });
        NoTaps(piece);
    }
    // The view gets the parent object, so one SetActive call switches all 24 pieces.
    view->confetti = confetti->Owner();
    auto* gift = W::Panel("Box", shade->Owner(), Centre, { 0, 0 }, { 300, 260 }, Ribbon);
    NoTaps(gift);
    NoTaps(W::Panel("Lid", gift->Owner(), Top, { 0, 10 }, { 340, 70 }, { 0.86f, 0.22f, 0.26f, 1 }));
    NoTaps(W::Panel("Ribbon Down", gift->Owner(), Centre, { 0, 0 }, { 56, 260 }, Gold));
    NoTaps(W::Panel("Ribbon Across", gift->Owner(), Top, { 0, 10 }, { 340, 40 }, Gold));
    // A group of its own inside the shade's lets Close fade the box separately from the rest.
    view->box = W::FadeGroup(gift->Owner());
    // Opening the gift and closing the popup are one act: a tap on this button runs Close, which
    // claims the reward.
    view->buttonClose = W::LabelledButton("Open Gift", shade->Owner(), { 0.5f, 0 }, { 0, 150 }, { 380, 96 }, "Open", W::Palette::Accept);
    return view;
}

}
