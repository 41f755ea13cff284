/*
 * Plays the world-space effect of a finishing throw, driven by three Card events and the game
 * reset. The throw's start fades in a dark backdrop, its middle swells a light burst, and its
 * completion grows and shrinks the word, shrinks the light and fades the backdrop out. The
 * response chooses between the gin and knock objects and carries the cancellation token. The steps
 * are coroutines that can still be waiting when the effect is destroyed, so those that use members
 * after an await check a handle first. At the end everything is reset and the effect's object is
 * switched off until the next throw.
 */
#include "table/cards/FinishingThrowAnimation.h"

#include "engine/BuildScope.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ParticleEmitter.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/WorldText.h"
#include "table/cards/Card.h"
#include "table/cards/WorldTweens.h"
#include "table/model/GameManager.h"

namespace qb {

namespace {

using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// The backdrop lies over every card but the one in flight (Card::DraggedSortingOrder).
constexpr int BackdropOrder = 95;
constexpr int LightOrder = 105;   // a burst over the flying card
// The shadow draws at 120 and the letters at 121, both above the lights at 105 and 106.
constexpr int WordOrder = 120;
// The word stands below the discard pile, where the landing card cannot hide it.
constexpr engine::Vector3 WordPosition { 0, -1.6f, 0 };

engine::Tween ScaleTo(GameObject* object, Vector3 scale, float duration)
{
    return WorldTweens::Scale(Transform::Of(object), scale, duration);
}

// Awaits a tween bound to the token: a cancel stops it where it stands and the await fails.
engine::Task<> Bound(engine::Tween tween, engine::CancellationToken token)
{
    try {
        co_await tween.AwaitCompletion(token);
    } catch (const engine::OperationCanceled&) {
        // The rethrow lets a cancel end the whole sequence: ShowWord, for example, stops at the
        // tween it was awaiting and never goes on to HideBackground.
        tween.Kill();
        throw;
    }
}

// The handle is tested before it is dereferenced, since it may be empty by the time a coroutine
// resumes.
bool Alive(const engine::Handle<FinishingThrowAnimation>& effect) { return effect && !effect->IsDestroyed(); }

void Hide(GameObject* object)
{
    if (object)
        object->SetActive(false);
}

// Builds the word as two labels: the coloured text on the returned object and a dark copy on a
// child, shifted 0.18 right and down. Being a child, the shadow follows the word's scale and
// active state, so the animation handles only the parent.
GameObject* Word(const char* text, Color colour, GameObject* parent)
{
    auto* placed = Transform::CreateObject(std::string(text) + " Word", parent);
    placed->SetLocalPosition(WordPosition);
    auto* word = placed->Owner();
    auto* shadow = Transform::CreateObject("Shadow", word);
    shadow->SetLocalPosition({ 0.18f, -0.18f, 0 });
    for (auto [owner, tint, order] : { std::tuple { shadow->Owner(), Color { 0, 0, 0, 0.7f }, WordOrder },
             std::tuple { word, colour, WordOrder + 1 } }) {
        auto* label = owner->AddComponent<engine::WorldText>();
        label->SetText(text);
        label->SetSize({ 20, 5 });
        label->SetFontSize(3.6f);
        label->SetColor(tint);
        label->SetSortingOrder(order);
    }
    return word;
}

// A soft glow that swells from the centre with sparks flying out of it.
GameObject* Light(const char* name, Color colour, GameObject* parent)
{
    auto* light = Transform::CreateObject(name, parent)->Owner();
    auto* glow = light->AddComponent<engine::ParticleEmitter>();
    glow->SetBurst(24);
    glow->SetLifetime(1.4f);
    glow->SetSpeed(5);
    glow->SetSize(2, 6);
    glow->SetColor(colour.WithAlpha(0.2f), colour.WithAlpha(0));
    glow->SetSortingOrder(LightOrder);
    // Activating the object sets the burst off, so a light has to be hidden beforehand for
    // ShowParticle to fire it; ResetAnimations sees to that.
    glow->SetPlayOnEnable(true);
    auto* sparks = Transform::CreateObject("Sparks", light)->Owner()->AddComponent<engine::ParticleEmitter>();
    sparks->SetBurst(40);
    sparks->SetLifetime(0.9f);
    sparks->SetSpeed(9);
    sparks->SetSize(0.5f, 0.05f);
    sparks->SetColor(colour, colour.WithAlpha(0));
    sparks->SetSortingOrder(LightOrder + 1);
    sparks->SetPlayOnEnable(true);
    return light;
}

}

FinishingThrowAnimation* FinishingThrowAnimation::Build(GameObject* parent)
{
    engine::BuildScope scope;
    auto* root = Transform::CreateObject("Finishing Throw Effect", parent)->Owner();
    Parts parts;
    parts.bgSprite = Transform::CreateObject("Backdrop", root)->Owner()->AddComponent<engine::SpriteRenderer>();
    parts.bgSprite->SetSize({ 60, 40 });
    parts.bgSprite->SetColor({ 0, 0, 0, 0 });
    parts.bgSprite->SetSortingOrder(BackdropOrder);
    parts.knockParticleSystem = Light("Knock Light", { 1, 0.85f, 0.4f }, root);
    parts.ginParticleSystem = Light("Gin Light", { 1, 0.5f, 0.3f }, root);
    parts.knockImage = Word("KNOCK!", { 1, 0.84f, 0.3f }, root);
    parts.ginImage = Word("GIN!", { 1, 0.45f, 0.3f }, root);
    auto* effect = root->AddComponent<FinishingThrowAnimation>();
    // WhenAwake reads the backdrop's colour from these parts, so they have to be in place before
    // it runs.
    effect->SetParts(parts);
    return effect;
}

void FinishingThrowAnimation::WhenAwake()
{
    // The backdrop's own colour at zero alpha: the starting point of each fade-in and the state a
    // reset returns to.
    if (_parts.bgSprite)
        _colorFaded = _parts.bgSprite->GetColor().WithAlpha(0);
    // The handlers capture this, so the subscriptions are kept in the set that OnDestroy clears.
    _subscriptions += Card::OnFinishingThrowStarted.Subscribe(
        [this](Card*, const EndingRef& response) { OnFinishingThrowStarted(response); });
    _subscriptions += Card::OnFinishingThrowInMiddle.Subscribe(
        [this](Card*, const EndingRef& response) { OnFinishingThrowInMiddle(response).Forget("OnFinishingThrowInMiddle"); });
    _subscriptions += Card::OnFinishingThrowCompleted.Subscribe(
        [this](Card*, const EndingRef& response) { OnFinishingThrowCompleted(response).Forget("OnFinishingThrowCompleted"); });
    _subscriptions += GameManager::OnGameReset.Subscribe([this] { OnGameReset(); });
}

void FinishingThrowAnimation::OnFinishingThrowStarted(const EndingRef& response)
{
    // Clears whatever an earlier throw left behind. It also hides the backdrop, so it has to come
    // before ShowBackground.
    ResetAnimations();
    // HideBackground switched the object off at the end of the previous effect.
    Owner()->SetActive(true);
    ShowBackground(response ? response->AnimationCancellationToken() : engine::CancellationToken::None());
}

void FinishingThrowAnimation::ShowBackground(engine::CancellationToken token)
{
    if (!_parts.bgSprite)
        return;
    _parts.bgSprite->Owner()->SetActive(true);
    // An older fade must be gone before the colour is set, or it would go on writing its own alpha
    // over the new one. The new fade runs from 0 to 0.5 in a quarter of a second.
    engine::Tweens::KillTarget(_parts.bgSprite);
    _parts.bgSprite->SetColor(_colorFaded);
    WorldTweens::Fade(_parts.bgSprite, BackgroundAlpha, BackgroundAnimationDuration).SetEase(Ease::OutExpo).SetCancellation(token);
}

// The response is taken by value, so the coroutine owns a share of it while suspended; the event's
// reference need not last that long. A missing response counts as a knock without cancellation.
engine::Task<> FinishingThrowAnimation::OnFinishingThrowInMiddle(EndingRef response)
{
    auto source = response ? response->AnimationCancellationTokenSource : nullptr;
    if (source && source->IsCancellationRequested()) {
        engine::Debug::Log("Animation cancelled in OnFinishingThrowInMiddle");
        co_return;
    }
    co_await ShowParticle(response && response->IsGin, source);
}

engine::Task<> FinishingThrowAnimation::ShowParticle(bool isGin, std::shared_ptr<engine::CancellationTokenSource> source)
{
    if (source && source->IsCancellationRequested())
        co_return;
    GameObject* light = isGin ? _parts.ginParticleSystem : _parts.knockParticleSystem;
    if (!light)
        co_return;
    light->SetActive(true);
    // The light starts from nothing and grows to 15 on each axis within a second.
    Transform::Of(light)->SetLocalScale({ 0, 0, 0 });
    engine::CancellationToken token;
    if (source)
        token = source->Token();
    auto grow = ScaleTo(light, LightFinalScale, DurationParticle).SetEase(Ease::OutExpo);
    // A cancel is not caught here; it passes through OnFinishingThrowInMiddle to the Forget at the
    // subscription.
    co_await Bound(grow, token);
}

engine::Task<> FinishingThrowAnimation::OnFinishingThrowCompleted(EndingRef response)
{
    engine::Handle<FinishingThrowAnimation> self(this);
    // Clears the mark of an earlier game reset, which would otherwise keep this throw from
    // reporting its completion.
    IsInterrupted = false;
    _endingResponse = response;
    auto source = response ? response->AnimationCancellationTokenSource : nullptr;
    if (source && source->IsCancellationRequested()) {
        engine::Debug::Log("Cancellation token was cancelled!");
        // A throw cancelled before it landed shows no word but still raises both events,
        // interrupted first and then completed, so listeners waiting for the completion are not
        // left hanging.
        ForceHideItems();
        OnTextAnimationCompleted.Raise();
        co_return;
    }
    engine::CancellationToken token;
    if (source)
        token = source->Token();
    const bool gin = response && response->IsGin;
    GameObject* word = gin ? _parts.ginImage : _parts.knockImage;
    GameObject* light = gin ? _parts.ginParticleSystem : _parts.knockParticleSystem;
    try {
        co_await ShowWord(word, light, token);
    } catch (const engine::OperationCanceled&) {
        engine::Debug::Log("OperationCanceledException at OnFinishingThrowCompleted.");
        if (Alive(self))
            ForceHideItems();
    }
    // The catch above ends here too, so a cancel during the word also goes on to raise the
    // completion, unless the effect is gone or the game was reset meanwhile.
    if (!Alive(self))
        co_return;
    if (IsInterrupted) {
        engine::Debug::Log("Interrupted. Returning...");
        co_return;
    }
    OnTextAnimationCompleted.Raise();
}

// Runs the landing in order: the word grows for 1 s, waits 0.25 s, shrinks for 1 s, then the
// backdrop fades for 0.25 s, about 2.5 s in all. Without a word it returns at once and the
// backdrop is left alone.
engine::Task<> FinishingThrowAnimation::ShowWord(GameObject* word, GameObject* light, engine::CancellationToken token)
{
    engine::Handle<FinishingThrowAnimation> self(this);
    if (!word)
        co_return;
    word->SetActive(true);
    Transform::Of(word)->SetLocalScale({ 0, 0, 0 });
    co_await Bound(ScaleTo(word, finalScale, DurationGinKnock).SetEase(Ease::OutExpo), token);
    if (!Alive(self))
        co_return;
    // Not awaited: the light shrinks alongside the word. It needs 1 s against the word's 1.25 s
    // with the delay, so it is gone before the backdrop starts to fade.
    HideLight(light).Forget("HideLight");
    co_await Bound(ScaleTo(word, { 0, 0, 0 }, DurationGinKnock).SetEase(Ease::InExpo).SetDelay(WordShrinkDelay), token);
    if (!Alive(self))
        co_return;
    co_await HideBackground(token);
}

engine::Task<> FinishingThrowAnimation::HideLight(GameObject* light)
{
    if (!light)
        co_return;
    // Only the light is touched after the await, so the handle guards that object and not the
    // effect. No token is taken, so a cancel of the throw does not stop this shrink.
    engine::Handle<GameObject> alive(light);
    light->SetActive(true);
    co_await ScaleTo(light, { 0, 0, 0 }, DurationParticle).SetEase(Ease::InExpo);
    if (auto* live = alive.Get())
        live->SetActive(false);
}

engine::Task<> FinishingThrowAnimation::HideBackground(engine::CancellationToken token)
{
    engine::Handle<FinishingThrowAnimation> self(this);
    if (_parts.bgSprite)
        co_await Bound(WorldTweens::Fade(_parts.bgSprite, 0, BackgroundAnimationDuration).SetEase(Ease::InExpo), token);
    if (!Alive(self))
        co_return;
    // Switching the owner off comes last; OnFinishingThrowCompleted resumes after it, so the
    // completion event finds the effect already hidden.
    ResetAnimations();
    Owner()->SetActive(false);
}

void FinishingThrowAnimation::ResetAnimations()
{
    // An exception is logged and goes no further, so callers carry on; OnFinishingThrowStarted
    // still activates the object and shows the backdrop.
    try {
        if (_parts.bgSprite) {
            engine::Tweens::KillTarget(_parts.bgSprite);
            _parts.bgSprite->SetColor(_colorFaded);
            Hide(_parts.bgSprite->Owner());
        }
        for (GameObject* light : { _parts.knockParticleSystem, _parts.ginParticleSystem }) {
            if (!light)
                continue;
            // The tween is stopped first so that it cannot write another scale over the zero.
            engine::Tweens::KillTarget(Transform::Of(light));
            Transform::Of(light)->SetLocalScale({ 0, 0, 0 });
            Hide(light);
        }
        for (GameObject* word : { _parts.ginImage, _parts.knockImage }) {
            if (!word)
                continue;
            Transform::Of(word)->SetLocalScale({ 0, 0, 0 });
            Hide(word);
            engine::Tweens::KillTarget(Transform::Of(word));
        }
    } catch (const std::exception& error) {
        engine::Debug::LogError(std::string("Exception at ResetAnimations ") + error.what());
    }
}

// Hides words and lights at once and tells listeners of the interruption. Scales are left as they
// are, because ShowWord and ShowParticle start from zero anyway.
void FinishingThrowAnimation::ForceHideItems()
{
    Hide(_parts.knockImage);
    Hide(_parts.ginImage);
    Hide(_parts.knockParticleSystem);
    Hide(_parts.ginParticleSystem);
    OnTextAnimationInterrupted.Raise();
}

void FinishingThrowAnimation::OnGameReset()
{
    ResetAnimations();
    // Keeps a landing sequence that resumes after the reset from raising OnTextAnimationCompleted.
    // The next completed throw clears the flag.
    IsInterrupted = true;
}

}
