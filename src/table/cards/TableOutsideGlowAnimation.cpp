/*
 * Builds one looping sequence at start that drives two values of the sprite's material, restarts
 * it on each later enable and pauses it on disable, setting both values to 0 each time.
 */
#include "table/cards/TableOutsideGlowAnimation.h"

#include "table/cards/WorldTweens.h"
#include "engine/SpriteRenderer.h"

namespace qb {

void TableOutsideGlowAnimation::WhenAwake() { _material = GetComponent<engine::SpriteRenderer>(); }

engine::Tween TableOutsideGlowAnimation::To(const char* parameter, float end, float duration)
{
    return WorldTweens::MaterialFloat(_material, parameter, end, duration);
}

void TableOutsideGlowAnimation::WhenStarted()
{
    if (!_material)
        return;
    _sequence = engine::Sequence::Create();
    _sequence.Insert(0, To(ShineLocation, 1, _firstDuration).SetEase(_ease).SetDelay(_startDelay));
    _sequence.Insert(0, To(ShineGlow, maxShine, _firstDuration).SetEase(_ease).SetDelay(_startDelay));
    _sequence.Insert(1, To(ShineLocation, 0, 0));
    _sequence.AppendInterval(_repeatDelay);
    // With auto-kill off the sequence outlives a finite loop count, so WhenEnabled can still
    // restart it.
    _sequence.SetLoops(loops, engine::LoopType::Yoyo).SetAutoKill(false).SetLink(this);
    _built = true;
}

void TableOutsideGlowAnimation::WhenEnabled()
{
    SetBoth(0);
    // The flag stays false until WhenStarted has run with a sprite, so an earlier enable only
    // zeroes the values.
    if (_built)
        _sequence.Restart();
}

void TableOutsideGlowAnimation::WhenDisabled()
{
    _sequence.Pause();
    SetBoth(0);
}

void TableOutsideGlowAnimation::SetBoth(float value)
{
    if (!_material)
        return;
    _material->GetMaterial().SetFloat(ShineLocation, value);
    _material->GetMaterial().SetFloat(ShineGlow, value);
}

}
