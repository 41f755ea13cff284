/*
 * Paints each emoji and gift on its own 128-pixel canvas and registers the result as a sprite
 * under a resource path. RegisterAll drives it: DrawEmoji picks by id and starts from Face,
 * DrawGift picks by name and starts from GiftCanvas, and both build the picture from plain shapes.
 * Later shapes cover earlier ones, so the order of the drawing calls matters. Coordinates are
 * pixels with y growing downwards, so eyes at y 50 sit above a mouth near 100.
 */
#include "table/screen/art/SocialArt.h"

#include "engine/Resources.h"
#include "engine/art/PixelCanvas.h"
#include "table/screen/EmojiManager.h"
#include "net/GiftMessages.h"
#include "foundation/SpritePaths.h"

namespace qb {

namespace {

using engine::Color;
using engine::PixelCanvas;

constexpr float S = SocialArt::EmojiSize, C = S / 2;
constexpr Color Yellow { 1, 0.82f, 0.25f };
constexpr Color Ink { 0.28f, 0.17f, 0.07f };
constexpr Color Red { 0.86f, 0.16f, 0.2f };
constexpr Color White { 1, 1, 1 };

// An arc as the rim of one disc left uncovered by a second, offset one; drawn before the
// eyes, which the covering disc would hide.
void Smile(PixelCanvas& canvas, Color face, float cy, float width, bool frown = false)
{
    // The covering disc is 2 larger and, for a smile, 9 higher, so the ink stays visible as a
    // crescent at the bottom, 9 - 2 = 7 pixels thick in the middle; a frown moves it down and
    // leaves the top. For Happy the ink ends at 74 + 28 = 102 and the cover at 65 + 30 = 95.
    const float shift = frown ? 9.0f : -9.0f;
    canvas.FillCircle(C, cy, width, Ink);
    // The cover must have the colour of the head beneath, or it would show as a patch. It must
    // also stay inside the head: Sad comes closest, ending at 97 + 22 = 119 while the head ends at
    // 120.
    canvas.FillCircle(C, cy + shift, width + 2, face);
}

void Eyes(PixelCanvas& canvas, float y, float size = 8)
{
    canvas.FillCircle(C - 20, y, size, Ink);
    canvas.FillCircle(C + 20, y, size, Ink);
}

PixelCanvas Face(Color face = Yellow)
{
    PixelCanvas canvas(SocialArt::EmojiSize, SocialArt::EmojiSize);
    // Centred 3 lower and 2 larger than the head, this translucent disc ends at 125 against the
    // head's 120, so it shows as a shadow mainly along the lower edge.
    canvas.FillCircle(C, C + 3, C - 6, Color { 0, 0, 0, 0.3f });
    canvas.FillCircle(C, C, C - 8, face);
    canvas.RadialGradient(C - 18, C - 22, C, Color { 1, 1, 1, 0.35f }, Color { 1, 1, 1, 0 });
    return canvas;
}

void Heart(PixelCanvas& canvas, float cx, float cy, float size, Color colour)
{
    // Each lobe's radius is a little more than its distance from the middle, so the two overlap
    // and leave no gap: at size 12 that is 6.6 against 6.
    canvas.FillCircle(cx - size * 0.5f, cy - size * 0.2f, size * 0.55f, colour);
    canvas.FillCircle(cx + size * 0.5f, cy - size * 0.2f, size * 0.55f, colour);
    canvas.FillDiamond(cx, cy + size * 0.25f, size * 1.02f, size * 0.9f, colour);
}

PixelCanvas DrawEmoji(int id)
{
    switch (id) {
    case EmojiData::Happy: {
        auto canvas = Face();
        Smile(canvas, Yellow, 74, 28);
        Eyes(canvas, 50);
        return canvas;
    }
    case EmojiData::Cry: {
        auto canvas = Face();
        Smile(canvas, Yellow, 88, 18, true);
        Eyes(canvas, 52, 7);
        // The tears come after the mouth, since its covering disc spans x 44 to 84 and would cut
        // into both.
        canvas.FillRoundedRect(C - 28, 58, 12, 36, 6, Color { 0.35f, 0.65f, 1 });
        canvas.FillRoundedRect(C + 16, 58, 12, 36, 6, Color { 0.35f, 0.65f, 1 });
        return canvas;
    }
    case EmojiData::Angry: {
        constexpr Color face { 0.95f, 0.45f, 0.25f };
        auto canvas = Face(face);
        Smile(canvas, face, 86, 18, true);
        canvas.FillDiamond(C - 20, 42, 16, 4, Ink);
        canvas.FillDiamond(C + 20, 42, 16, 4, Ink);
        Eyes(canvas, 54, 7);
        return canvas;
    }
    case EmojiData::Angel: {
        auto canvas = Face();
        Smile(canvas, Yellow, 76, 24);
        canvas.StrokeCircle(C, 14, 12, 5, Color { 1, 0.95f, 0.5f });
        Eyes(canvas, 54);
        return canvas;
    }
    case EmojiData::Devil: {
        constexpr Color face { 0.62f, 0.25f, 0.75f };
        auto canvas = Face(face);
        Smile(canvas, face, 76, 26);
        canvas.FillDiamond(C - 34, 18, 9, 16, face);
        canvas.FillDiamond(C + 34, 18, 9, 16, face);
        Eyes(canvas, 54);
        return canvas;
    }
    case EmojiData::Love: {
        auto canvas = Face();
        Smile(canvas, Yellow, 76, 26);
        // The hearts stand in for the eyes and, like them, must follow Smile, whose covering disc
        // reaches up to y 39.
        Heart(canvas, C - 21, 50, 12, Red);
        Heart(canvas, C + 21, 50, 12, Red);
        return canvas;
    }
    case EmojiData::Sad: {
        auto canvas = Face();
        Smile(canvas, Yellow, 88, 20, true);
        Eyes(canvas, 54);
        return canvas;
    }
    case EmojiData::Surprise: {
        auto canvas = Face();
        canvas.FillCircle(C - 20, 48, 11, White);
        canvas.FillCircle(C + 20, 48, 11, White);
        Eyes(canvas, 48, 6);
        canvas.FillCircle(C, 88, 14, Ink);
        return canvas;
    }
    case EmojiData::Think: {
        auto canvas = Face();
        Eyes(canvas, 50, 7);
        canvas.FillRoundedRect(C - 10, 84, 34, 7, 3, Ink);
        canvas.FillRoundedRect(C - 34, 94, 30, 18, 9, Color { 0.95f, 0.72f, 0.2f });
        canvas.Text("?", C + 40, 26, 34, Ink, true);
        return canvas;
    }
    case EmojiData::Money: {
        auto canvas = Face();
        Smile(canvas, Yellow, 78, 26);
        canvas.Text("$", C - 20, 50, 34, Color { 0.15f, 0.55f, 0.25f }, true);
        canvas.Text("$", C + 20, 50, 34, Color { 0.15f, 0.55f, 0.25f }, true);
        return canvas;
    }
    case EmojiData::Wink: {
        auto canvas = Face();
        Smile(canvas, Yellow, 74, 28);
        canvas.FillCircle(C - 20, 50, 8, Ink);
        canvas.FillRoundedRect(C + 10, 48, 22, 6, 3, Ink);
        return canvas;
    }
    // Sleep has no case of its own and is drawn here, as is an id not listed above.
    default: {
        auto canvas = Face();
        canvas.FillRoundedRect(C - 30, 52, 20, 5, 2, Ink);
        canvas.FillRoundedRect(C + 10, 52, 20, 5, 2, Ink);
        canvas.FillCircle(C, 88, 8, Ink);
        canvas.Text("z", C + 38, 30, 26, Color { 0.3f, 0.4f, 0.9f }, true);
        canvas.Text("Z", C + 50, 12, 32, Color { 0.3f, 0.4f, 0.9f }, true);
        return canvas;
    }
    }
}

constexpr float G = SocialArt::GiftSize, H = G / 2;

PixelCanvas GiftCanvas()
{
    PixelCanvas canvas(SocialArt::GiftSize, SocialArt::GiftSize);
    canvas.FillCircle(H, H, H - 4, Color { 1, 1, 1, 0.12f });
    return canvas;
}

PixelCanvas DrawGift(const std::string& name)
{
    auto canvas = GiftCanvas();
    if (name == "rose") {
        canvas.FillRoundedRect(H - 3, 56, 6, 62, 3, Color { 0.2f, 0.55f, 0.25f });
        canvas.FillDiamond(H - 16, 86, 14, 7, Color { 0.25f, 0.65f, 0.3f });
        // Drawn after the stem, whose top at 56 it hides down to 44 + 26 = 70, so flower and stem
        // join without a gap.
        canvas.FillCircle(H, 44, 26, Color { 0.78f, 0.1f, 0.18f });
        canvas.StrokeCircle(H, 44, 14, 4, Color { 0.55f, 0.05f, 0.12f });
    } else if (name == "coffee") {
        canvas.FillRoundedRect(28, 50, 60, 56, 10, White);
        canvas.StrokeCircle(94, 76, 14, 6, White);
        canvas.FillRoundedRect(34, 54, 48, 10, 4, Color { 0.42f, 0.25f, 0.12f });
        canvas.FillRoundedRect(20, 104, 84, 8, 4, Color { 0.85f, 0.85f, 0.85f });
    } else if (name == "cake") {
        canvas.FillRoundedRect(22, 64, 84, 48, 8, Color { 0.95f, 0.72f, 0.8f });
        canvas.FillRoundedRect(22, 60, 84, 14, 7, White);
        // The candle ends at 34 + 26 = 60, where the icing starts, and the flame at 28 + 6 = 34,
        // where the candle starts.
        canvas.FillRoundedRect(H - 4, 34, 8, 26, 3, Color { 0.4f, 0.6f, 1 });
        canvas.FillCircle(H, 28, 6, Color { 1, 0.7f, 0.2f });
    } else if (name == "trophy") {
        constexpr Color gold { 0.98f, 0.76f, 0.2f };
        canvas.FillRoundedRect(34, 22, 60, 50, 24, gold);
        canvas.StrokeCircle(30, 44, 14, 6, gold);
        canvas.StrokeCircle(98, 44, 14, 6, gold);
        canvas.FillRoundedRect(H - 7, 68, 14, 24, 3, gold);
        canvas.FillRoundedRect(38, 92, 52, 16, 4, Color { 0.55f, 0.35f, 0.15f });
    } else if (name == "diamond") {
        canvas.FillDiamond(H, H + 6, 40, 46, Color { 0.45f, 0.85f, 1 });
        canvas.FillDiamond(H, H - 6, 22, 26, Color { 0.8f, 0.97f, 1 });
    } else if (name == "crown") {
        constexpr Color gold { 0.98f, 0.8f, 0.22f };
        canvas.FillRoundedRect(22, 62, 84, 36, 6, gold);
        canvas.FillDiamond(30, 56, 10, 26, gold);
        canvas.FillDiamond(H, 48, 12, 32, gold);
        canvas.FillDiamond(98, 56, 10, 26, gold);
        canvas.FillCircle(H, 80, 8, Red);
    } else if (name == "clover") {
        constexpr Color green { 0.2f, 0.68f, 0.3f };
        canvas.FillCircle(H, 40, 20, green);
        canvas.FillCircle(H - 20, 60, 20, green);
        canvas.FillCircle(H + 20, 60, 20, green);
        canvas.FillRoundedRect(H - 3, 70, 6, 44, 3, Color { 0.15f, 0.5f, 0.2f });
    } else {
        // Reached by a name without a branch, so a name added to GiftSpriteNames alone would be
        // registered with this question mark.
        canvas.FillRoundedRect(22, 22, 84, 84, 16, Color { 0.5f, 0.52f, 0.58f });
        canvas.Text("?", H, H, 70, White, true);
    }
    return canvas;
}

}

const std::vector<std::string>& SocialArt::GiftSpriteNames()
{
    // Built on the first call and kept, so the returned reference stays valid. A gift needs both
    // an entry here and a branch in DrawGift: RegisterAll does not reach a branch whose name is
    // not listed.
    static const std::vector<std::string> names { "rose", "coffee", "cake", "trophy", "diamond", "crown", "clover" };
    return names;
}

void SocialArt::RegisterAll()
{
    // Relies on the ids from Happy to Sleep being consecutive: a gap would still register a
    // picture, the default one.
    for (int id = EmojiData::Happy; id <= EmojiData::Sleep; ++id)
        engine::Resources::RegisterSprite(DrawEmoji(id).ToSprite("emoji_" + std::to_string(id), EmojiManager::SpritePath(id)));
    for (const auto& name : GiftSpriteNames())
        engine::Resources::RegisterSprite(DrawGift(name).ToSprite(name, SpritePaths::GiftItem(name)));
    engine::Resources::RegisterSprite(DrawGift("").ToSprite("unknown_gift", GiftData::UnknownGiftPath));
}

}
