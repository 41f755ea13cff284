/*
 * Simulates particles in the space of their emitter and turns them into round image commands. Play
 * emits the burst and starts the emission; Update then calls Advance, which emits by rate, ages,
 * steers and moves the particles, asks for a redraw and signals the end. Drawing has two ways in:
 * Draw for the world, and AppendCanvasCommands, called by a CanvasParticles helper that Awake adds
 * on objects with a RectTransform. Both end in AppendParticle, which derives size and colour from
 * age alone.
 */
#include "engine/ParticleEmitter.h"

#include "engine/SceneChanges.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float Radians = std::numbers::pi_v<float> / 180;
// A steered particle ends within this share of its start size of the target, or at
// least within a hundredth of a unit (or pixel).
constexpr float ArrivalShare = 0.5f;

Color Mix(const Color& a, const Color& b, float t)
{
    return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t };
}

// Draws a canvas emitter's particles in the canvas's order; it never takes the pointer.
class CanvasParticles final : public Graphic {
public:
    // Empty because AppendCommands produces the commands itself, one for each visible particle.
    void Describe(UiDrawCommand&) const override {}
    bool AppendCommands(const UiDrawCommand& base, std::vector<UiDrawCommand>& out) const override
    {
        if (auto* emitter = GetComponent<ParticleEmitter>(); emitter && emitter->Enabled())
            emitter->AppendCanvasCommands(base, out);
        return true;
    }

protected:
    void Awake() override
    {
        Graphic::Awake();
        SetRaycastTarget(false);
    }
};

// The RectTransform takes precedence, so emitters and targets on a canvas are both read through
// it.
Vector2 PositionOf(GameObject* object)
{
    if (auto* rect = object->GetComponent<RectTransform>())
        return rect->Position().XY();
    return Transform::Of(object)->Position().XY();
}

}

void ParticleEmitter::Awake()
{
    // Decided once here; on a canvas the base Awake is skipped and the helper graphic draws
    // instead.
    _inCanvas = Owner()->GetComponent<RectTransform>() != nullptr;
    if (!_inCanvas) {
        Renderer::Awake();
        return;
    }
    if (!GetComponent<CanvasParticles>())
        Owner()->AddComponent<CanvasParticles>();
}

void ParticleEmitter::OnEnable()
{
    if (_playOnEnable)
        Play();
}

Vector2 ParticleEmitter::Origin() const { return PositionOf(Owner()); }

// Restarts the emission clock but keeps live particles of an earlier run; Finished waits for those
// as well.
void ParticleEmitter::Play()
{
    _emitting = true;
    _finishPending = true;
    _emittedFor = 0;
    _owed = 0;
    Emit(_burst);
    if (_burst > 0)
        MarkChange();
    // With a burst alone the emission is over at once, and Advance signals the end when the last
    // particle has died.
    if (_rate <= 0)
        _emitting = false;
}

void ParticleEmitter::Clear()
{
    if (!_particles.empty())
        MarkChange();
    _particles.clear();
    _emitting = false;
    // Dropping the pending flag is what keeps Finished from being called.
    _finishPending = false;
}

void ParticleEmitter::SetTarget(Vector2 point, float strength)
{
    _hasTarget = true;
    _target = point;
    // Without this, Advance would overwrite the fixed point with the old object's position.
    _targetObject.Reset();
    _steering = strength;
}

void ParticleEmitter::SetTarget(GameObject* object, float strength)
{
    _hasTarget = object != nullptr;
    _targetObject = object;
    if (object)
        _target = PositionOf(object);
    _steering = strength;
}

void ParticleEmitter::Emit(int count)
{
    // Half the spread lies on each side: direction 90 with spread 40 gives angles from 70 to 110.
    // The distribution requires a spread that is not negative.
    std::uniform_real_distribution<float> spread(-_spread / 2, _spread / 2);
    Vector2 origin = Origin();
    for (int i = 0; i < count; ++i) {
        float angle = (_direction + spread(_random)) * Radians;
        _particles.push_back({ origin, Vector2 { std::cos(angle), std::sin(angle) } * _speed, 0 });
    }
}

void ParticleEmitter::Update()
{
    Advance(float(Time::DeltaTime()));
}

void ParticleEmitter::Advance(float seconds)
{
    const bool hadParticles = !_particles.empty();
    if (_emitting) {
        // Only the part of the step within the duration emits: with a duration of 1 and 0.9
        // elapsed, a step of 0.25 counts as 0.1. A negative duration has no end.
        float emitting = _duration < 0 ? seconds : std::min(seconds, _duration - _emittedFor);
        _emittedFor += seconds;
        // Carries fractions of a particle over to later steps. At 30 a second, a step of 0.05 owes
        // 1.5: one is emitted and 0.5 kept, so the next step owes 2. The lower bound of 0 matters
        // when the duration is shortened below the time already spent.
        _owed += _rate * std::max(0.0f, emitting);
        int count = int(_owed);
        _owed -= float(count);
        Emit(count);
        if (_duration >= 0 && _emittedFor >= _duration)
            _emitting = false;
    }
    // A target object that is gone leaves its last place as the target.
    if (GameObject* object = _targetObject.Get())
        _target = PositionOf(object);
    bool steering = _hasTarget;
    Vector2 target = _target;
    float arrival = std::max(0.01f, _startSize * ArrivalShare);
    std::erase_if(_particles, [&](Particle& particle) {
        particle.age += seconds;
        if (particle.age >= _lifetime)
            return true;
        if (steering) {
            Vector2 toTarget = target - particle.position;
            float distance = toTarget.Magnitude();
            // Ending here also keeps the division by distance below away from zero.
            if (distance <= arrival)
                return true;
            // At least the start speed, so a particle that has slowed down or stands still is
            // still drawn to the target.
            float speed = std::max(particle.velocity.Magnitude(), _speed);
            Vector2 wanted = toTarget * (speed / distance);
            // Blends towards the wanted velocity: strength 5 over 0.1 seconds closes half the
            // difference. The cap of 1 prevents overshooting on long steps.
            particle.velocity += (wanted - particle.velocity) * std::min(1.0f, _steering * seconds);
        } else {
            particle.velocity += _gravity * seconds;
        }
        // Uses the velocity just updated, so steering and gravity act within the same step.
        particle.position += particle.velocity * seconds;
        return false;
    });
    // Live particles move every frame; the frame after the last one died shows none.
    if (!_particles.empty())
        MarkMoved();
    else if (hadParticles)
        MarkChange();
    if (_finishPending && !IsAlive()) {
        // Cleared before the call so that a handler may call Play again without its new pending
        // signal being lost.
        _finishPending = false;
        if (Finished)
            Finished();
    }
}

void ParticleEmitter::MarkChange() const
{
    // Particles drawn by a canvas concern only the canvases' part of the frame.
    for (const GameObject* node = _inCanvas ? Owner() : nullptr; node; node = node->Parent())
        if (node->GetComponent<Canvas>()) {
            SceneChanges::MarkCanvas();
            return;
        }
    SceneChanges::Mark();
}

void ParticleEmitter::MarkMoved()
{
    if (_redraws.Due(_redrawRate))
        MarkChange();
}

void ParticleEmitter::AppendParticle(const Particle& particle, const Affine2D& map, float scale, UiDrawCommand command,
    std::vector<UiDrawCommand>& out) const
{
    // Clamped because the lifetime can be shortened while particles are alive; its setter keeps it
    // above zero for this division.
    float life = std::clamp(particle.age / _lifetime, 0.0f, 1.0f);
    // For example, from 0.2 to 0 at half life and 100 pixels per unit: 0.1 times 100 gives 10
    // pixels. Particles of half a pixel or less are skipped.
    float size = (_startSize + (_endSize - _startSize) * life) * scale;
    Color color = Mix(_startColor, _endColor, life);
    color.a *= command.color.a;
    if (size <= 0.5f || color.a <= 0)
        return;
    Vector2 centre = map.Apply(particle.position);
    command.objectName = Owner()->Name();
    command.kind = UiDrawCommand::Kind::Image;
    command.rect = { centre.x - size / 2, centre.y - size / 2, size, size };
    command.round = true;
    command.color = color;
    out.push_back(std::move(command));
}

void ParticleEmitter::Draw(const WorldView& view, std::vector<UiDrawCommand>& out) const
{
    UiDrawCommand base;
    base.clip = view.screen;
    for (const auto& particle : _particles)
        AppendParticle(particle, view.worldToScreen, view.pixelsPerUnit, base, out);
}

void ParticleEmitter::AppendCanvasCommands(const UiDrawCommand& base, std::vector<UiDrawCommand>& out) const
{
    // Positions are already screen pixels here, so the scale is 1.
    for (const auto& particle : _particles)
        AppendParticle(particle, {}, 1, base, out);
}

// Spans the particles' centres without their sizes; with no particles it is an empty rectangle at
// the emitter.
Rect ParticleEmitter::Bounds() const
{
    if (_particles.empty())
        return { Origin().x, Origin().y, 0, 0 };
    Vector2 min = _particles.front().position, max = min;
    for (const auto& particle : _particles) {
        min = { std::min(min.x, particle.position.x), std::min(min.y, particle.position.y) };
        max = { std::max(max.x, particle.position.x), std::max(max.y, particle.position.y) };
    }
    return Rect::MinMax(min, max);
}

}
