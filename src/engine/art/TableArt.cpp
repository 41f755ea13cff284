/*
 * Draws the table, the seat frame and the chips, and registers makers for these, the cards and the
 * avatars. The drawings are layered: a shadow goes under the solid shape, and trims and highlights
 * go on top, mostly inset from the outline below them. RegisterAll ties paths to functions and
 * hands over no finished pictures.
 */
#include "engine/art/Art.h"
#include "engine/art/PixelCanvas.h"
#include "engine/Resources.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr Color Gold { 0.86f, 0.7f, 0.3f };

Color Mix(Color a, Color b, float t) { return { a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t }; }

}

Sprite Art::Felt(int width, int height)
{
    float w = float(width), h = float(height);
    PixelCanvas canvas(width, height, Color { 0.05f, 0.06f, 0.07f });
    canvas.RadialGradient(w / 2, h / 2, w * 0.7f, Color { 0.12f, 0.1f, 0.09f }, Color { 0.04f, 0.04f, 0.05f });
    // A stadium-shaped table: a wooden rail, a thin gold inlay, then the felt.
    float marginX = w * 0.03f, marginY = h * 0.05f;
    float railW = w - 2 * marginX, railH = h - 2 * marginY;
    // The shadow is the rail's shape 6 pixels lower, drawn first so that only its bottom strip
    // shows.
    canvas.FillRoundedRect(marginX, marginY + 6, railW, railH, railH / 2, Color { 0, 0, 0, 0.45f });
    canvas.FillRoundedRect(marginX, marginY, railW, railH, railH / 2, Color { 0.36f, 0.2f, 0.1f });
    float rail = h * 0.045f;
    // The radius shrinks by the same amount as the box is inset, which keeps the curved ends
    // parallel to the rail's outline.
    canvas.FillRoundedRect(marginX + rail * 0.35f, marginY + rail * 0.35f, railW - rail * 0.7f, railH - rail * 0.7f, railH / 2 - rail * 0.35f,
        Color { 0.48f, 0.28f, 0.14f });
    // Starts 4 pixels outside the felt and is 3 thick, so a 1-pixel line of wood stays between
    // them.
    canvas.StrokeRoundedRect(marginX + rail - 4, marginY + rail - 4, railW - 2 * rail + 8, railH - 2 * rail + 8, railH / 2 - rail + 4, 3, Gold);
    // The felt gets a canvas of its own because RadialGradient and Grain work on a whole canvas
    // and would otherwise change the rail too.
    PixelCanvas felt(width, height);
    felt.RadialGradient(w / 2, h / 2, w * 0.55f, Color { 0.16f, 0.55f, 0.3f }, Color { 0.05f, 0.3f, 0.15f });
    felt.Grain(0.025f, 0x5eed1234u);
    canvas.FillRoundedRect(marginX + rail, marginY + rail, railW - 2 * rail, railH - 2 * rail, railH / 2 - rail, felt);
    canvas.StrokeRoundedRect(w * 0.2f, h * 0.3f, w * 0.6f, h * 0.4f, h * 0.2f, 2, Color { 1, 1, 1, 0.08f });
    return canvas.ToSprite("felt", FeltPath);
}

Sprite Art::SeatFrame()
{
    PixelCanvas canvas(AvatarSize, AvatarSize);
    float c = AvatarSize / 2.0f;
    canvas.StrokeCircle(c, c + 3, c - 4, 18, Color { 0, 0, 0, 0.35f });
    // Strokes grow inwards, so the gold runs from c - 4 to c - 22 and the centre is left open.
    canvas.StrokeCircle(c, c, c - 4, 18, Gold);
    canvas.StrokeCircle(c, c, c - 8, 4, Color { 1, 0.92f, 0.6f });
    canvas.StrokeCircle(c, c, c - 20, 3, Color { 0.55f, 0.4f, 0.12f });
    return canvas.ToSprite("seat_frame", SeatFramePath);
}

Sprite Art::Chip(int colour)
{
    static constexpr std::array<Color, ChipColours> Colours { Color { 0.92f, 0.92f, 0.9f }, Color { 0.78f, 0.12f, 0.14f },
        Color { 0.14f, 0.3f, 0.72f }, Color { 0.1f, 0.55f, 0.25f }, Color { 0.12f, 0.12f, 0.14f } };
    Color base = Colours[size_t(std::clamp(colour, 0, ChipColours - 1))];
    // The lightest chip takes blue stripes, since off-white ones would hardly show on it.
    Color stripe = colour == 0 ? Color { 0.2f, 0.35f, 0.75f } : Color { 0.97f, 0.97f, 0.95f };
    constexpr int Size = 128;
    float c = Size / 2.0f;
    PixelCanvas canvas(Size, Size);
    canvas.FillCircle(c, c + 2, c - 2, Color { 0, 0, 0, 0.35f });
    canvas.FillCircle(c, c, c - 3, base);
    for (int i = 0; i < 8; ++i) {
        float angle = float(i) * std::numbers::pi_v<float> / 4;
        // Subtracting 7, half of 14, centres each square on a circle c - 12 = 52 pixels from the
        // middle, one every 45 degrees.
        canvas.FillRoundedRect(c + std::cos(angle) * (c - 12) - 7, c + std::sin(angle) * (c - 12) - 7, 14, 14, 4, stripe);
    }
    canvas.FillCircle(c, c, c - 26, Mix(base, Color::White(), 0.18f));
    canvas.StrokeCircle(c, c, c - 28, 3, stripe);
    return canvas.ToSprite("chip_" + std::to_string(colour), ChipPath(colour));
}

// Each picture is drawn the first time something shows it: a lobby that never opens a
// table never holds the deck.
void Art::RegisterAll()
{
    // The 54 ids are 0 to 51 plus the two jokers. The id is captured by value, since a maker may
    // run after the loop variable is gone.
    for (int id = 0; id < 54; ++id)
        Resources::RegisterSpriteMaker(CardPath(id), [id] { return Card(id); });
    Resources::RegisterSpriteMaker(CardBackPath, [] { return CardBack(); });
    Resources::RegisterSpriteMaker(FeltPath, [] { return Felt(); });
    Resources::RegisterSpriteMaker(SeatFramePath, [] { return SeatFrame(); });
    for (int colour = 0; colour < ChipColours; ++colour)
        Resources::RegisterSpriteMaker(ChipPath(colour), [colour] { return Chip(colour); });
    Resources::RegisterSpriteMaker(DefaultAvatarPath, [] { return DefaultAvatar(); });
    for (int id = 0; id < AvatarCount; ++id)
        Resources::RegisterSpriteMaker(AvatarPath(id), [id] { return Avatar(id); });
}

}
