/*
 * Animates single float properties of a renderer's or an image's material. Subclasses and the two
 * lookup helpers choose the material, and MaterialTween builds the tweens for the glow and shine
 * effects. The glow starts a new tween at each enable, SpriteShine builds one sequence at start
 * and restarts it, and ShiningImage rebuilds its sequence at each activation. Without a material
 * no animation is created.
 */
#include "ui/MaterialEffects.h"

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/ui/Image.h"

namespace qb {

namespace {

int GlowId()
{
    static const int id = engine::Material::PropertyToID("_Glow");
    return id;
}

int ShineLocationId()
{
    static const int id = engine::Material::PropertyToID("_ShineLocation");
    return id;
}

// A tween of one float of a material, with the material as its target.
engine::Tween MaterialTween(engine::Material* material, int property, float end, float duration)
{
    // The target set here is what lets MaterialGlow stop its tween by material, without keeping a
    // handle to it.
    return engine::Tweens::To([material, property] { return material->GetFloat(property); },
        [material, property](float value) { material->SetFloat(property, value); }, end, duration)
        .SetTarget(material);
}

engine::Material* RendererMaterial(engine::Component& effect)
{
    auto* renderer = effect.GetComponent<engine::Renderer>();
    return renderer ? &renderer->GetMaterial() : nullptr;
}

engine::Material* ImageMaterial(engine::Component& effect)
{
    auto* image = effect.GetComponent<engine::Image>();
    return image ? &image->GetMaterial() : nullptr;
}

}

void MaterialGlow::SetGlow(float value)
{
    if (_material)
        _material->SetFloat(GlowId(), value);
}

void MaterialGlow::WhenEnabled()
{
    if (!_material)
        return;
    SetGlow(0);
    MaterialTween(_material, GlowId(), _maxGlow, _firstDuration)
        .SetEase(_ease)
        .SetDelay(_startDelay)
        .SetLoops(loops, engine::LoopType::Yoyo)
        .SetLink(this);
}

void MaterialGlow::WhenDisabled()
{
    // Stopped before the reset, or a running tween could write over the 0. This ends every tween
    // targeting the material, not only the glow's.
    engine::Tweens::KillTarget(_material);
    SetGlow(0);
}

void MaterialGlow::OnDestroy() { engine::Tweens::KillTarget(_material); }

engine::Material* GlowingGameButton::TakeMaterial() { return RendererMaterial(*this); }

engine::Material* GlowingImage::TakeMaterial() { return ImageMaterial(*this); }

void SpriteShine::WhenAwake() { _material = RendererMaterial(*this); }

void SpriteShine::Set(float value)
{
    if (_material)
        _material->SetFloat(_property, value);
}

void SpriteShine::WhenStarted()
{
    if (!_material)
        return;
    Set(0);
    const int property = engine::Material::PropertyToID(_property);
    _sequence = engine::Sequence::Create().SetLink(this);
    // With the defaults one round is 1 s of lead-in, 3 s of sweep and 1 s of pause, 5 s in all.
    _sequence.Insert(1, MaterialTween(_material, property, _end, _firstDuration).SetEase(_ease).SetDelay(_startDelay))
        .AppendInterval(_repeatDelay)
        .SetLoops(loops);
}

void SpriteShine::WhenEnabled()
{
    // The first enable comes before the start, which builds the sequence.
    if (!_sequence.IsActive())
        return;
    Set(0);
    _sequence.Restart();
}

void SpriteShine::WhenDisabled()
{
    // Paused, not killed, so that WhenEnabled finds the sequence still active and can restart it.
    _sequence.Pause();
    Set(0);
}

void ShiningImage::WhenAwake() { _material = ImageMaterial(*this); }

void ShiningImage::WhenAddedToScene()
{
    if (!_material)
        return;
    // One sequence at a time: two would write the same property.
    _sequence.Kill();
    _sequence = engine::Sequence::Create().SetLink(this);
    // The zero-length tween puts the band back to 0 at the start of each round, since the sweep
    // leaves it at 1 through the pause. A round lasts 2 + 1 = 3 s with the defaults.
    _sequence.Append(MaterialTween(_material, ShineLocationId(), 0, 0).SetEase(engine::Ease::OutCubic))
        .Append(MaterialTween(_material, ShineLocationId(), 1, _firstDuration).SetEase(engine::Ease::OutCubic).SetDelay(_startDelay))
        .AppendInterval(_repeatDelay)
        .SetLoops(-1);
}

void ShiningImage::WhenDisabled()
{
    _sequence.Kill();
    if (_material)
        _material->SetFloat(ShineLocationId(), 0);
}

}
