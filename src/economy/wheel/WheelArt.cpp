/*
 * Paints the wheel's pictures pixel by pixel into an EconomyPainter and turns each into a sprite.
 * Every picture is built from back to front, so the order of the calls decides what covers what.
 * Face paints afresh on every call, while Pointer and Lights go through Shared, which hands out
 * the living sprite if there is one. Angles run from the top, and y grows downwards, hence the
 * minus before each cosine.
 */
#include "economy/wheel/WheelArt.h"

#include "economy/EconomyPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qb {

using engine::Color;

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr Color Brass { 0.96f, 0.78f, 0.32f, 1 };
constexpr Color DarkBrass { 0.55f, 0.4f, 0.14f, 1 };

// Alternating slot colours; the mega wheel's are deeper and richer.
Color SlotColour(int slot, bool mega)
{
    static constexpr Color Free[] = { { 0.75f, 0.16f, 0.16f, 1 }, { 0.1f, 0.42f, 0.26f, 1 }, { 0.16f, 0.3f, 0.62f, 1 },
        { 0.85f, 0.56f, 0.12f, 1 } };
    static constexpr Color Mega[] = { { 0.42f, 0.12f, 0.52f, 1 }, { 0.12f, 0.12f, 0.2f, 1 }, { 0.7f, 0.1f, 0.36f, 1 },
        { 0.2f, 0.2f, 0.34f, 1 } };
    // Four colours over eight slots: slots i and i + 4 match, and neighbours differ even where the
    // ring closes, as slot 7 takes colour 3 and slot 0 colour 0. The slot must not be negative.
    return (mega ? Mega : Free)[slot % 4];
}

Color Mix(Color a, Color b, float t) { return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1 }; }

// The slots as a disc: each pixel takes the colour of the slot its angle falls in, a
// thin brass line runs between slots, and the outer edge is smooth.
void PaintSlots(EconomyPainter& painter, float centre, float radius, bool mega)
{
    const float slotAngle = 2 * Pi / WheelArt::SlotCount;
    painter.Paint([=](float x, float y) -> Color {
        const float dx = x - centre;
        const float up = centre - y; // rows run downwards
        const float distance = std::hypot(dx, up);
        // A one pixel wide soft edge: with radius 290, a pixel at 289.5 is fully covered, at 290
        // half and at 290.5 not at all.
        const float coverage = std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
        if (coverage <= 0)
            return Color::Clear();
        // Counter-clockwise from the top, slot 0 centred on it.
        float angle = std::atan2(-dx, up) + slotAngle / 2;
        // atan2 gives -180 to 180 degrees, so the right half comes out negative and is lifted by a
        // full turn. A pixel straight to the right has -90 + 22.5 = -67.5, becomes 292.5 and falls
        // in slot 6, whose centre is at 270.
        if (angle < 0)
            angle += 2 * Pi;
        // The remainder catches an angle that rounding has brought up to a full turn, which would
        // otherwise give slot 8.
        const int slot = static_cast<int>(angle / slotAngle) % WheelArt::SlotCount;
        const float fromEdge = std::fmod(angle, slotAngle);
        // Angle times distance is a length in pixels, so the line keeps its width from hub to rim
        // instead of widening like a wedge.
        const float lineDistance = std::min(fromEdge, slotAngle - fromEdge) * distance;
        Color colour = SlotColour(slot, mega);
        const float shade = 0.78f + 0.22f * (distance / radius);
        colour = { colour.r * shade, colour.g * shade, colour.b * shade, 1 };
        // Solid brass up to 1.5 pixels from the slot's edge, fading to nothing at 2.5.
        colour = Mix(colour, Brass, std::clamp(2.5f - lineDistance, 0.0f, 1.0f));
        // Set last, because Mix returns an alpha of 1.
        colour.a = coverage;
        return colour;
    });
}

std::shared_ptr<const engine::Sprite> DrawPointer()
{
    // A brass drop pointing down, painted as shrinking circles along its axis.
    EconomyPainter painter(96, 128);
    for (int step = 0; step <= 40; ++step) {
        const float t = static_cast<float>(step) / 40;
        painter.FillCircle(48, 40 + t * 76, 38 * (1 - t) + 3, DarkBrass);
    }
    // The same drop, smaller and on top: at the upper end its radius is 34 against 41, and its tip
    // ends at 112 against 119, which leaves a 7 pixel dark border at both ends.
    for (int step = 0; step <= 40; ++step) {
        const float t = static_cast<float>(step) / 40;
        painter.FillCircle(48, 40 + t * 70, 32 * (1 - t) + 2, Brass);
    }
    painter.FillCircle(48, 40, 12, { 0.75f, 0.16f, 0.16f, 1 });
    return painter.ToSprite("wheel_pointer", "Sprites/Wheel/pointer");
}

std::shared_ptr<const engine::Sprite> DrawLights(bool secondSet)
{
    // The extra 60 leaves 30 pixels on each side of the face. Bulbs sit 334 from the centre,
    // beyond the face's 320, and their glow reaches 348 of the 350 available.
    constexpr int Size = WheelArt::FaceSize + 60;
    constexpr int Bulbs = 16;
    const float centre = Size / 2.0f;
    EconomyPainter painter(Size, Size);
    for (int i = 0; i < Bulbs; ++i) {
        // Bulbs are 22.5 degrees apart, so half a step moves the second set by 11.25.
        const float angle = (static_cast<float>(i) + (secondSet ? 0.5f : 0.0f)) * 2 * Pi / Bulbs;
        const float x = centre + std::sin(angle) * (centre - 16);
        const float y = centre - std::cos(angle) * (centre - 16);
        painter.FillCircle(x, y, 14, { 1, 0.85f, 0.4f, 0.35f });
        painter.FillCircle(x, y, 6, { 1, 1, 0.92f, 1 });
    }
    return painter.ToSprite(secondSet ? "wheel_lights_2" : "wheel_lights_1", secondSet ? "Sprites/Wheel/lights_2" : "Sprites/Wheel/lights_1");
}

// Both wheels show the same pointer and lights: one drawing serves every wheel that shows it.
template <class Draw>
std::shared_ptr<const engine::Sprite> Shared(std::weak_ptr<const engine::Sprite>& kept, Draw draw)
{
    // Only a weak reference is kept, so the sprite is freed with its last user and the next call
    // draws it again.
    if (auto sprite = kept.lock())
        return sprite;
    auto sprite = draw();
    kept = sprite;
    return sprite;
}

}

std::shared_ptr<const engine::Sprite> WheelArt::Face(bool mega)
{
    const float centre = FaceSize / 2.0f;
    const float rim = 30;
    EconomyPainter painter(FaceSize, FaceSize);
    painter.FillCircle(centre, centre + 6, centre - 2, { 0, 0, 0, 0.45f });
    painter.FillCircle(centre, centre, centre - 4, mega ? Color { 0.45f, 0.32f, 0.1f, 1 } : DarkBrass);
    painter.StrokeCircle(centre, centre, centre - 6, 8, Brass);
    PaintSlots(painter, centre, centre - rim, mega);
    painter.StrokeCircle(centre, centre, centre - rim + 3, 5, Brass);
    // A stud on the rim at every slot edge: the pegs the pointer ticks on.
    for (int i = 0; i < SlotCount; ++i) {
        // Half a slot on from each centre, so at 22.5, 67.5 and so on, in line with the brass
        // lines of PaintSlots.
        const float angle = (static_cast<float>(i) + 0.5f) * 2 * Pi / SlotCount;
        const float x = centre - std::sin(angle) * (centre - rim / 2 - 3);
        const float y = centre - std::cos(angle) * (centre - rim / 2 - 3);
        painter.FillCircle(x, y, 8, { 1, 0.95f, 0.75f, 1 });
        painter.StrokeCircle(x, y, 8, 2, DarkBrass);
    }
    // The hub goes on after the slots and hides the point where the lines meet.
    painter.FillCircle(centre, centre, 62, DarkBrass);
    painter.FillCircle(centre, centre, 54, Brass);
    painter.StrokeCircle(centre, centre, 40, 3, DarkBrass);
    return painter.ToSprite(mega ? "mega_wheel" : "free_wheel", mega ? "Sprites/Wheel/mega_wheel" : "Sprites/Wheel/free_wheel");
}

std::shared_ptr<const engine::Sprite> WheelArt::Pointer()
{
    static std::weak_ptr<const engine::Sprite> kept;
    return Shared(kept, DrawPointer);
}

std::shared_ptr<const engine::Sprite> WheelArt::Lights(bool secondSet)
{
    static std::weak_ptr<const engine::Sprite> kept[2];
    return Shared(kept[secondSet ? 1 : 0], [secondSet] { return DrawLights(secondSet); });
}

}
