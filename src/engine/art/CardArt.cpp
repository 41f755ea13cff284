/*
 * Draws the playing cards and their back. A card starts as blank paper, then its id picks either
 * the joker layout or a suit and rank, which decide the corners and a centre of one large glyph, a
 * framed letter or a pattern of pips. The painting helpers share the one canvas that Card passes
 * along and finally turns into a sprite.
 */
#include "engine/art/Art.h"
#include "engine/art/PixelCanvas.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr Color Red { 0.80f, 0.08f, 0.13f };
constexpr Color Black { 0.09f, 0.09f, 0.12f };
constexpr Color Paper { 0.99f, 0.98f, 0.95f };
constexpr Color Edge { 0.55f, 0.55f, 0.58f };
constexpr float W = Art::CardWidth, H = Art::CardHeight;
constexpr float Radius = 16;

struct Suit {
    const char* glyph;
    Color colour;
};

// In card-id blocks: hearts, spades, diamonds, clubs.
constexpr std::array<Suit, 4> Suits { Suit { "\u2665", Red }, Suit { "\u2660", Black }, Suit { "\u2666", Red }, Suit { "\u2663", Black } };
constexpr std::array<const char*, 13> Ranks { "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K" };

// Pip places as fractions of the card, for 2 to 10.
std::vector<std::pair<float, float>> Pips(int rank)
{
    // Columns and rows mirror round the middle (0.32 + 0.68 = 1, 0.2 + 0.8 = 1), which keeps the
    // layouts balanced.
    constexpr float L = 0.32f, C = 0.5f, R = 0.68f;
    constexpr float T = 0.2f, M = 0.5f, B = 0.8f;
    switch (rank) {
    case 2: return { { C, T }, { C, B } };
    case 3: return { { C, T }, { C, M }, { C, B } };
    case 4: return { { L, T }, { R, T }, { L, B }, { R, B } };
    case 5: return { { L, T }, { R, T }, { C, M }, { L, B }, { R, B } };
    case 6: return { { L, T }, { R, T }, { L, M }, { R, M }, { L, B }, { R, B } };
    // The odd pip sits halfway between the top and middle rows: (0.2 + 0.5) / 2 = 0.35.
    case 7: return { { L, T }, { R, T }, { C, 0.35f }, { L, M }, { R, M }, { L, B }, { R, B } };
    case 8: return { { L, T }, { R, T }, { C, 0.35f }, { L, M }, { R, M }, { C, 0.65f }, { L, B }, { R, B } };
    case 9: return { { L, T }, { R, T }, { L, 0.4f }, { R, 0.4f }, { C, M }, { L, 0.6f }, { R, 0.6f }, { L, B }, { R, B } };
    case 10: return { { L, T }, { R, T }, { C, 0.3f }, { L, 0.4f }, { R, 0.4f }, { L, 0.6f }, { R, 0.6f }, { C, 0.7f }, { L, B }, { R, B } };
    // Aces and court cards get no pips, so the loop in Card draws nothing for them.
    default: return {};
    }
}

PixelCanvas Blank()
{
    PixelCanvas canvas(Art::CardWidth, Art::CardHeight);
    canvas.FillRoundedRect(0, 0, W, H, Radius, Edge);
    // Insetting by 2 leaves a thin edge showing, and taking the same 2 off the radius keeps that
    // edge even round the corners.
    canvas.FillRoundedRect(2, 2, W - 4, H - 4, Radius - 2, Paper);
    return canvas;
}

// Rank over suit in the top-left corner, and the same turned round in the bottom-right.
void Corners(PixelCanvas& canvas, const char* rank, const char* glyph, Color colour)
{
    float rankSize = std::string(rank) == "10" ? 40 : 46;
    canvas.Text(rank, 28, 32, rankSize, colour, true);
    canvas.Text(glyph, 28, 70, 36, colour);
    canvas.Text(rank, W - 28, H - 32, rankSize, colour, true, true);
    canvas.Text(glyph, W - 28, H - 70, 36, colour, false, true);
}

void FaceCard(PixelCanvas& canvas, const char* letter, const Suit& suit)
{
    Color tint { suit.colour.r, suit.colour.g, suit.colour.b, 0.12f };
    canvas.FillRoundedRect(54, 60, W - 108, H - 120, 10, tint);
    canvas.StrokeRoundedRect(54, 60, W - 108, H - 120, 10, 3, suit.colour);
    canvas.StrokeRoundedRect(62, 68, W - 124, H - 136, 7, 1.5f, Color { 0.78f, 0.62f, 0.2f });
    canvas.Text(letter, W / 2, H / 2 + 4, 120, suit.colour, true);
    canvas.Text(suit.glyph, 84, 96, 34, suit.colour);
    canvas.Text(suit.glyph, W - 84, H - 96, 34, suit.colour, false, true);
}

void Joker(PixelCanvas& canvas, Color colour)
{
    const char* letters = "JOKER";
    // Letters run down the left side at y 34, 64, 94, 124 and 154; the right side mirrors this
    // upwards from the bottom, turned half round.
    for (int i = 0; i < 5; ++i) {
        std::string letter(1, letters[i]);
        canvas.Text(letter, 26, 34 + 30 * float(i), 28, colour, true);
        canvas.Text(letter, W - 26, H - 34 - 30 * float(i), 28, colour, true, true);
    }
    canvas.FillCircle(W / 2, H / 2, 70, Color { colour.r, colour.g, colour.b, 0.12f });
    canvas.StrokeCircle(W / 2, H / 2, 70, 4, colour);
    canvas.Text("\u2605", W / 2, H / 2 + 2, 110, colour);
    canvas.Text("JOKER", W / 2, H / 2 + 100, 26, colour, true);
}

}

Sprite Art::Card(int cardId)
{
    PixelCanvas canvas = Blank();
    // Ids from 52 up are jokers: 52 is red, anything higher black.
    if (cardId >= 52) {
        Joker(canvas, cardId == 52 ? Red : Black);
    } else {
        // Ids come in blocks of 13, so 25 gives suit 25 / 13 = 1 (spades) and rank 25 % 13 + 1 =
        // 13 (the king). The clamp makes a negative id draw the ace of hearts instead of indexing
        // before the array.
        const Suit& suit = Suits[size_t(std::clamp(cardId, 0, 51) / 13)];
        int rank = std::clamp(cardId, 0, 51) % 13 + 1;
        Corners(canvas, Ranks[size_t(rank - 1)], suit.glyph, suit.colour);
        if (rank == 1)
            canvas.Text(suit.glyph, W / 2, H / 2, 150, suit.colour);
        else if (rank > 10)
            FaceCard(canvas, Ranks[size_t(rank - 1)], suit);
        // Pips in the lower half are turned upside down; those exactly on the middle row stay
        // upright.
        for (auto [fx, fy] : Pips(rank))
            canvas.Text(suit.glyph, W * fx, H * fy, 62, suit.colour, false, fy > 0.5f);
    }
    return canvas.ToSprite("card_" + std::to_string(cardId), CardPath(cardId));
}

// The lattice rows start at x 32 and 20 in turn, because int(y / 24) is 1 for the first row at 28
// and 2 for the next at 52; this shifts neighbouring rows by half the 24-pixel step.
Sprite Art::CardBack()
{
    PixelCanvas canvas(CardWidth, CardHeight);
    canvas.FillRoundedRect(0, 0, W, H, Radius, Color { 0.95f, 0.95f, 0.95f });
    canvas.FillRoundedRect(10, 10, W - 20, H - 20, Radius - 6, Color { 0.12f, 0.22f, 0.48f });
    // A lattice of small diamonds, clipped to the inner panel by its margin.
    for (float y = 28; y < H - 20; y += 24)
        for (float x = (int(y / 24) % 2 ? 32.0f : 20.0f); x < W - 18; x += 24)
            canvas.FillDiamond(x, y, 7, 9, Color { 0.32f, 0.45f, 0.78f });
    canvas.StrokeRoundedRect(18, 18, W - 36, H - 36, Radius - 8, 3, Color { 0.85f, 0.72f, 0.35f });
    // Painted in the panel's blue over the lattice to give the four suit glyphs a plain ground, so
    // it has to follow the diamonds.
    canvas.FillCircle(W / 2, H / 2, 44, Color { 0.12f, 0.22f, 0.48f });
    canvas.StrokeCircle(W / 2, H / 2, 44, 4, Color { 0.85f, 0.72f, 0.35f });
    canvas.Text("\u2660", W / 2 - 14, H / 2 - 12, 30, Color { 0.95f, 0.95f, 0.95f });
    canvas.Text("\u2665", W / 2 + 14, H / 2 - 12, 30, Color { 0.95f, 0.4f, 0.4f });
    canvas.Text("\u2666", W / 2 - 14, H / 2 + 14, 30, Color { 0.95f, 0.4f, 0.4f });
    canvas.Text("\u2663", W / 2 + 14, H / 2 + 14, 30, Color { 0.95f, 0.95f, 0.95f });
    return canvas.ToSprite("card_back", CardBackPath);
}

}
