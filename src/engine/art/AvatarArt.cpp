/*
 * Turns an avatar id into a drawn portrait without any stored image. The id is scrambled into 32
 * bits, shifts of those bits choose the colours and accessories, and the parts are painted on a
 * PixelCanvas that becomes the sprite. Later shapes cover earlier ones, so the paint order decides
 * what stays visible. The default portrait takes no id and uses fixed greys.
 */
#include "engine/art/Art.h"
#include "engine/art/PixelCanvas.h"

#include <array>
#include <cstdint>

namespace engine {

namespace {

constexpr std::array<Color, 8> Backgrounds { Color { 0.27f, 0.52f, 0.85f }, Color { 0.9f, 0.55f, 0.25f }, Color { 0.35f, 0.7f, 0.45f },
    Color { 0.62f, 0.4f, 0.8f }, Color { 0.85f, 0.35f, 0.45f }, Color { 0.2f, 0.65f, 0.7f }, Color { 0.8f, 0.72f, 0.3f },
    Color { 0.45f, 0.5f, 0.6f } };
constexpr std::array<Color, 5> Skins { Color { 0.98f, 0.84f, 0.7f }, Color { 0.9f, 0.72f, 0.56f }, Color { 0.76f, 0.56f, 0.4f },
    Color { 0.58f, 0.4f, 0.28f }, Color { 0.4f, 0.27f, 0.18f } };
constexpr std::array<Color, 6> Hairs { Color { 0.12f, 0.08f, 0.06f }, Color { 0.42f, 0.26f, 0.12f }, Color { 0.85f, 0.7f, 0.35f },
    Color { 0.7f, 0.25f, 0.1f }, Color { 0.6f, 0.6f, 0.62f }, Color { 0.2f, 0.2f, 0.35f } };

// The same id always draws the same face; neighbouring ids look unlike.
uint32_t Mix(uint32_t value)
{
    // Each step can be undone (a shifted xor, a product with an odd number), so two different
    // inputs never give the same 32 bits, though they can still pick the same face.
    value ^= value >> 16;
    value *= 0x7feb352du;
    value ^= value >> 15;
    value *= 0x846ca68bu;
    value ^= value >> 16;
    return value;
}

Sprite Face(uint32_t seed, std::string name, std::string path)
{
    constexpr float S = Art::AvatarSize, C = S / 2;
    // Mix turns 0 into 0, so without the added constant id 0 would take the first entry of every
    // palette, plus hat and glasses.
    uint32_t bits = Mix(seed + 0x9e3779b9u);
    Color background = Backgrounds[bits % Backgrounds.size()];
    Color skin = Skins[(bits >> 4) % Skins.size()];
    Color hair = Hairs[(bits >> 8) % Hairs.size()];
    // Long hair comes up for half of the bit patterns, glasses and a hat for a quarter each.
    bool longHair = (bits >> 12) & 1, glasses = ((bits >> 13) & 3) == 0, hat = ((bits >> 15) & 3) == 0;
    Color shirt = Backgrounds[(bits >> 17) % Backgrounds.size()];

    PixelCanvas canvas(Art::AvatarSize, Art::AvatarSize);
    canvas.FillRoundedRect(0, 0, S, S, 36, background);
    canvas.RadialGradient(C, C * 0.7f, S, Color { 1, 1, 1, 0.18f }, Color { 1, 1, 1, 0 });
    // The shirt shares the background palette, so it is darkened to 70% to stay visible when both
    // picks are equal.
    canvas.FillRoundedRect(C - 82, S - 70, 164, 110, 60, shirt.a > 0 ? Color { shirt.r * 0.7f, shirt.g * 0.7f, shirt.b * 0.7f } : shirt);
    canvas.FillRoundedRect(C - 18, S - 96, 36, 40, 10, skin);
    // Drawn before the head: at 140 wide against a head 124 across, it shows 8 pixels on either
    // side of the face.
    if (longHair)
        canvas.FillRoundedRect(C - 70, 60, 140, 150, 60, hair);
    canvas.FillCircle(C, 112, 62, skin);
    canvas.FillRoundedRect(C - 66, 46, 132, 52, 26, hair);
    if (hat) {
        canvas.FillRoundedRect(C - 80, 58, 160, 18, 9, Color { 0.15f, 0.15f, 0.18f });
        canvas.FillRoundedRect(C - 52, 16, 104, 52, 14, Color { 0.15f, 0.15f, 0.18f });
    }
    Color eye { 0.1f, 0.1f, 0.12f };
    canvas.FillCircle(C - 22, 114, 7, eye);
    canvas.FillCircle(C + 22, 114, 7, eye);
    if (glasses) {
        canvas.StrokeCircle(C - 22, 114, 15, 3, eye);
        canvas.StrokeCircle(C + 22, 114, 15, 3, eye);
        canvas.FillRoundedRect(C - 7, 112, 14, 3, 1, eye);
    }
    canvas.FillRoundedRect(C - 18, 142, 36, 8, 4, Color { 0.6f, 0.2f, 0.2f });
    canvas.FillCircle(C - 36, 134, 8, Color { 0.95f, 0.45f, 0.45f, 0.3f });
    canvas.FillCircle(C + 36, 134, 8, Color { 0.95f, 0.45f, 0.45f, 0.3f });
    return canvas.ToSprite(std::move(name), std::move(path));
}

}

Sprite Art::Avatar(int avatarId)
{
    // The cast wraps a negative id to a large unsigned seed, so it still gets a fixed face.
    return Face(uint32_t(avatarId), "Avatar-" + std::to_string(avatarId), AvatarPath(avatarId));
}

Sprite Art::DefaultAvatar()
{
    constexpr float S = AvatarSize, C = S / 2;
    PixelCanvas canvas(AvatarSize, AvatarSize);
    canvas.FillRoundedRect(0, 0, S, S, 36, Color { 0.55f, 0.58f, 0.64f });
    canvas.FillCircle(C, 100, 54, Color { 0.85f, 0.87f, 0.9f });
    canvas.FillRoundedRect(C - 86, 168, 172, 120, 70, Color { 0.85f, 0.87f, 0.9f });
    return canvas.ToSprite("Avatar-Default", DefaultAvatarPath);
}

}
