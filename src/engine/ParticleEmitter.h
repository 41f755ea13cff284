#pragma once

#include "engine/Cadence.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Renderer.h"

#include <functional>
#include <random>
#include <vector>

namespace engine {

// Soft round particles, in the world (on an object with a Transform: world units, drawn
// in sorting order with the sprites) or on a canvas (on an object with a RectTransform:
// screen pixels, drawn in the canvas's order). Play emits a burst at once and then
// `Rate` particles a second for `Duration` seconds (forever when negative); each lives
// `Lifetime` seconds, starts at the emitter's position with `Speed` in a direction
// within `Spread` degrees of `Direction`, falls with `Gravity`, and grows and fades
// from its start size and colour to its end ones. With a target set, particles steer
// to it and end when they reach it. Finished is called once when the emission is over
// and the last particle has died. With a redraw rate, particles still move every frame but
// ask for a new picture only that many times a second, so a small steady effect (sparks on
// a turn bar) does not redraw the screen at the full frame rate.
class ParticleEmitter final : public Renderer {
public:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age { 0 };
    };

    void Play();
    // Stops emitting; the live particles run their lives out.
    void Stop() { _emitting = false; }
    // Ends every particle at once, without the finished signal.
    void Clear();
    bool IsEmitting() const { return _emitting; }
    bool IsAlive() const { return _emitting || !_particles.empty(); }
    size_t ParticleCount() const { return _particles.size(); }
    const std::vector<Particle>& Particles() const { return _particles; }

    void SetBurst(int count) { _burst = count; }
    void SetRate(float perSecond) { _rate = perSecond; }
    void SetDuration(float seconds) { _duration = seconds; }
    void SetLifetime(float seconds) { _lifetime = seconds > 0.001f ? seconds : 0.001f; }
    void SetSpeed(float speed) { _speed = speed; }
    void SetDirection(float degrees, float spread) { _direction = degrees, _spread = spread; }
    void SetGravity(Vector2 gravity) { _gravity = gravity; }
    void SetSize(float start, float end) { _startSize = start, _endSize = end; }
    void SetColor(const Color& start, const Color& end) { _startColor = start, _endColor = end; }
    // Steering to a fixed point, or to an object's position each frame; strength is how
    // quickly a particle turns to it (per second).
    void SetTarget(Vector2 point, float strength);
    void SetTarget(GameObject* object, float strength);
    void ClearTarget() { _hasTarget = false, _targetObject.Reset(); }
    void SetPlayOnEnable(bool play) { _playOnEnable = play; }
    // At most this many redraws a second for the particles' motion, on a beat of that rate
    // (see Cadence); 0, the default, redraws every frame.
    void SetRedrawRate(float perSecond) { _redrawRate = perSecond > 0 ? perSecond : 0; }
    float RedrawRate() const { return _redrawRate; }
    // How long after Play the last particle can live: the burst alone when there is no
    // rate; negative when the emission never ends.
    float LongestLife() const
    {
        if (_rate <= 0)
            return _lifetime;
        return _duration < 0 ? -1.0f : _duration + _lifetime;
    }
    void SetSeed(unsigned seed) { _random.seed(seed); }

    std::function<void()> Finished;

    bool InCanvas() const { return _inCanvas; }
    // The emitter's position in its particles' space.
    Vector2 Origin() const;

    void Draw(const WorldView& view, std::vector<UiDrawCommand>& out) const override;
    Rect Bounds() const override;
    // The particles as canvas commands (copies of base), in screen pixels.
    void AppendCanvasCommands(const UiDrawCommand& base, std::vector<UiDrawCommand>& out) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Emit(int count);
    void Advance(float seconds);
    void MarkChange() const;
    // Marks the particles' motion as a change on the redraw beat; in between asks for the frame of the next.
    void MarkMoved();
    void AppendParticle(const Particle& particle, const Affine2D& map, float scale, UiDrawCommand command,
        std::vector<UiDrawCommand>& out) const;

    int _burst { 10 };
    float _rate { 0 };
    float _duration { 1 };
    float _lifetime { 1 };
    float _speed { 1 };
    float _direction { 90 };
    float _spread { 360 };
    Vector2 _gravity;
    float _startSize { 0.2f };
    float _endSize { 0 };
    Color _startColor { 1, 1, 1, 1 };
    Color _endColor { 1, 1, 1, 0 };
    bool _hasTarget { false };
    Vector2 _target;
    Handle<GameObject> _targetObject;
    float _steering { 0 };
    bool _playOnEnable { false };
    float _redrawRate { 0 };
    Cadence _redraws;

    bool _inCanvas { false };
    bool _emitting { false };
    bool _finishPending { false };
    float _emittedFor { 0 };
    float _owed { 0 };
    std::vector<Particle> _particles;
    std::mt19937 _random;
};

}
