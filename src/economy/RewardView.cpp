/*
 * Plays the reward screen as one coroutine: tiles appear one after another, the opener's
 * completion action runs, the tiles are collected with particle bursts, and the screen fades out
 * once no more rewards are queued. Open starts Run with a fresh number from _run, and the steps
 * compare their number with the counter after waiting, so closing the view ends an older run by
 * raising it. _extras holds the rewards on show, _queue those that wait, and _callbackDone tells
 * whether the current action has run. OnDisable runs the actions still owed.
 */
#include "economy/RewardView.h"

#include "account/UserManager.h"
#include "engine/BuildScope.h"
#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/ParticleEmitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/AnimationHelpers.h"
#include "foundation/Helpers.h"
#include "foundation/SoundManager.h"
#include "lobby/LobbyWidgets.h"
#include "ui/GenericRewardItem.h"
#include "ui/UiTweens.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetKit.h"

namespace qb {

using engine::Vector2;
using W = LobbyWidgets;
using P = LobbyPalette;

namespace {

constexpr Vector2 Centre { 0.5f, 0.5f };
constexpr float Fade = 0.25f;

void Play(SoundKey key)
{
    if (auto* sound = SoundManager::Instance())
        sound->PlaySound(key);
}

}

void RewardView::Start()
{
    SetIsStarted(true);
    Open();
}

void RewardView::OnEnable()
{
    View::OnEnable();
    // Until Start has set the flag, the opening is left to Start, so one showing is not opened
    // twice.
    if (IsStarted())
        Open();
}

void RewardView::OnDisable()
{
    // Closed from outside while it showed: what was still to run runs now.
    ++_run;
    _running = false;
    RunPendingCallbacks();
    _extras.reset();
}

void RewardView::RunPendingCallbacks()
{
    // The flag is set before the call, so an action that leads back here cannot run a second time.
    if (!_callbackDone && _extras && _extras->OnCompleteCallback) {
        _callbackDone = true;
        _extras->OnCompleteCallback();
    }
    // The queue is moved out before the walk, so an action that reopens the view adds to _queue
    // and not to the list being iterated. The clear is needed because a moved-from deque has no
    // guaranteed content.
    auto queued = std::move(_queue);
    _queue.clear();
    for (auto& extras : queued)
        if (extras.OnCompleteCallback && !extras.Rewards.empty())
            extras.OnCompleteCallback();
}

void RewardView::Reopened()
{
    // The pointer form of any_cast gives null for extras of another type instead of throwing, so
    // such a reopening is ignored, as is one without rewards.
    const auto* extras = std::any_cast<RewardViewExtras>(&Extras());
    if (!extras || extras->Rewards.empty())
        return;
    // Starting a second run here would cut off the current one, so the new rewards wait for Run to
    // take them up.
    if (_running)
        _queue.push_back(*extras);
    else
        Open();
}

void RewardView::Open()
{
    Helpers::DestroyChildren(_container);
    _shown.clear();
    FillBalances();
    const auto* extras = std::any_cast<RewardViewExtras>(&Extras());
    if (!extras || extras->Rewards.empty()) {
        Hide();
        return;
    }
    // This is a copy because ShowRewards pops the rewards as it shows them, which leaves the
    // view's own extras whole.
    _extras = *extras;
    _callbackDone = false;
    _running = true;
    // Raising the counter makes a coroutine left from an earlier opening fail its Current check.
    Run(++_run).Forget("RewardView");
}

// Called at opening and again after the tiles are collected, so the figures are read afresh from
// the user both times. Without a user the labels keep their text.
void RewardView::FillBalances()
{
    auto* user = UserManager::Instance();
    if (!user)
        return;
    if (textChips)
        textChips->SetText(Helpers::ToCurrency(user->Chips()));
    if (textGems)
        textGems->SetText(Helpers::ToCurrency(user->Gems()));
    if (textKeys)
        textKeys->SetText(Helpers::ToCurrency(user->RewardTokens()));
}

engine::Task<> RewardView::Run(int run)
{
    if (_background)
        _background->SetAlpha(0);
    if (currencyHolder)
        currencyHolder->SetAlpha(0);
    // Collecting starts by itself after a short pause, so the button stays hidden during the run.
    Helpers::SetActive(buttonCollect, false);
    if (_background)
        co_await UiTweens::Fade(_background, 1, Fade);
    while (Current(run)) {
        _shown.clear();
        co_await ShowRewards(run);
        if (!Current(run))
            co_return;
        // Marked done before the action runs: if the action closes the view, RunPendingCallbacks
        // must not run it again.
        _callbackDone = true;
        if (_extras->OnCompleteCallback)
            _extras->OnCompleteCallback();
        co_await engine::Delay(0.25);
        if (!Current(run))
            co_return;
        co_await Collect(run);
        // With nothing queued the loop ends and the screen fades out; otherwise the next rewards
        // take over _extras and the background stays up.
        if (!Current(run) || _queue.empty())
            break;
        _extras = std::move(_queue.front());
        _queue.pop_front();
        _callbackDone = false;
    }
    // The loop also ends when the view was closed, and then the fades and Hide belong to nobody.
    if (!Current(run))
        co_return;
    if (currencyHolder)
        co_await UiTweens::Fade(currencyHolder, 0, Fade);
    if (_background)
        co_await UiTweens::Fade(_background, 0, Fade);
    if (!Current(run))
        co_return;
    _running = false;
    Hide();
}

engine::Task<> RewardView::ShowRewards(int run)
{
    auto& rewards = _extras->Rewards;
    // The count is taken before the popping starts because it centres the row: three tiles stand
    // at -280, 0 and 280, two at -140 and 140.
    const float count = static_cast<float>(rewards.size());
    float index = 0;
    while (!rewards.empty() && Current(run)) {
        const GenericReward reward = rewards.top();
        rewards.pop();
        auto* tile = WidgetKit::RewardTile("Reward " + reward.RewardType, _container, Centre,
            { (index - (count - 1) / 2) * TileSpacing, 0 }, { 240, 240 });
        tile->SetReward(reward);
        ++index;
        Play(SoundKey::PostGameRewardShow);
        co_await engine::Delay(RewardRemoveDelay);
        // A tile joins _shown only after its half second on screen, so ShownCount trails the tiles
        // by one while they appear.
        _shown.emplace_back(tile);
    }
}

engine::Task<> RewardView::Collect(int run)
{
    if (currencyHolder)
        AnimationHelpers::Appear(currencyHolder, 1, Fade);
    for (const auto& handle : _shown) {
        if (!Current(run))
            co_return;
        auto* tile = handle.Get();
        // The handle yields null when its tile is already gone, and that tile is passed over
        // without a wait.
        if (!tile)
            continue;
        const CurrencyType currency = tile->Reward.CurrencyType();
        // The position is read before the removal starts, so the burst plays where the tile stood.
        const auto position = engine::RectTransform::Of(tile->Owner())->Position();
        tile->RemoveWithScale(RewardDestroyDuration).Forget("RewardView");
        Play(SoundKey::ChipsAdded);
        if (auto* burst = ParticleFor(currency)) {
            engine::RectTransform::Of(burst->Owner())->SetPosition(position);
            burst->Play();
        }
        co_await engine::Delay(RewardRemoveDelay);
    }
    _shown.clear();
    if (Current(run))
        FillBalances();
    co_await engine::Delay(0.25);
}

engine::ParticleEmitter* RewardView::ParticleFor(CurrencyType currency) const
{
    switch (currency) {
    case CurrencyType::Gem: return particleGems;
    case CurrencyType::Key: return particleKeys;
    case CurrencyType::Chip: return particleChips;
    }
    // A value outside the three enumerators falls back to the chip burst.
    return particleChips;
}

namespace {

engine::ParticleEmitter* Burst(engine::GameObject* parent, const char* name, engine::Color colour)
{
    auto* rect = W::Rect(name, parent, Centre, { 0, 0 }, { 10, 10 });
    auto* emitter = rect->Owner()->AddComponent<engine::ParticleEmitter>();
    emitter->SetBurst(40);
    emitter->SetRate(0);
    emitter->SetDuration(0);
    emitter->SetLifetime(0.8f);
    emitter->SetSpeed(520);
    emitter->SetDirection(90, 180);
    emitter->SetGravity({ 0, -700 });
    emitter->SetSize(22, 6);
    // The end colour keeps the hue and drops the alpha to 0, so the particles fade out without
    // changing colour.
    emitter->SetColor(colour, { colour.r, colour.g, colour.b, 0 });
    return emitter;
}

// Both parts are placed relative to x: for x = -260 the coin goes to -350 and the label to -240.
engine::Text* Balance(engine::GameObject* holder, const char* name, float x, engine::Color colour, const char* letter)
{
    W::Coin(std::string(name) + " Icon", holder, Centre, { x - 90, 0 }, 44, colour, letter);
    return W::Label(name, holder, Centre, { x + 20, 0 }, { 170, 50 }, "0", 30, P::Cream, engine::TextAnchor::MiddleLeft);
}

}

RewardView* BuildRewardView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    auto* root = WidgetFactory::ScreenRoot("Reward", canvas)->Owner();
    auto* backdrop = WidgetFactory::Backdrop(root, { 0, 0, 0, 0.88f });
    auto* view = root->AddComponent<RewardView>();
    view->_background = WidgetFactory::FadeGroup(backdrop->Owner());
    W::Label("Title", root, Centre, { 0, 260 }, { 1000, 90 }, "YOU GOT", 64, P::Gold);
    view->_container = W::Rect("Rewards", root, Centre, { 0, 20 }, { 1400, 260 })->Owner();
    auto* holder = W::FramedPanel("Balances", root, { 0.5f, 1 }, { 0, -70 }, { 840, 80 }, P::FeltDark, P::Gold, 2);
    view->currencyHolder = WidgetFactory::FadeGroup(holder->Owner());
    view->textChips = Balance(holder->Owner(), "Chips", -260, P::Gold, "$");
    view->textGems = Balance(holder->Owner(), "Gems", 20, P::Gem, "G");
    view->textKeys = Balance(holder->Owner(), "Keys", 280, WidgetKit::Palette::Key, "K");
    view->particleChips = Burst(root, "Chip Burst", P::Gold);
    view->particleGems = Burst(root, "Gem Burst", P::Gem);
    view->particleKeys = Burst(root, "Key Burst", WidgetKit::Palette::Key);
    view->buttonCollect = W::Button("Collect", root, { 0.5f, 0 }, { 0, 140 }, { 300, 84 }, "COLLECT", P::Play, 34);
    view->SetKey(ViewKey::Reward);
    return view;
}

}
