/*
 * Draws the language flags as sprites and builds the row of buttons that shows them. Languages is
 * the single list that both the drawing and the layout walk. FlagPath gives the key under which a
 * sprite is registered and later loaded, so the row registers the flags before it loads them.
 * Without QB_HAVE_ART nothing is drawn, and the row depends on sprites already available under
 * those paths.
 */
#include "account/LanguageFlags.h"

#include "account/AccountLook.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/LocaleManager.h"
#include "ui/LocaleFlagButton.h"
#include "ui/WidgetFactory.h"

#ifdef QB_HAVE_ART
#include "engine/art/PixelCanvas.h"
#endif

#include <array>
#include <string>

namespace qb {

namespace {

using engine::Color;
using engine::Vector2;

// A new language needs a larger array size and a branch in DrawFlag; without the branch its flag
// is a white field with a border.
constexpr std::array<const char*, 5> Languages { LocaleManager::English, LocaleManager::Turkish, LocaleManager::German,
    LocaleManager::French, LocaleManager::Italian };

constexpr Vector2 FlagSize { 120, 80 };
constexpr float FlagGap = 40;

std::string FlagPath(const std::string& language) { return LanguageFlags::Folder + language; }

#ifdef QB_HAVE_ART
constexpr int Width = 180;
constexpr int Height = 120;
constexpr Color White { 1, 1, 1, 1 };
constexpr Color Red { 0.80f, 0.07f, 0.17f, 1 };

// Vertical stripes start at 0, 60 and 120 of the 180 width, horizontal ones at 0, 40 and 80 of the
// 120 height. Each is one pixel larger than its third to leave no seam, and the next stripe paints
// over the surplus.
void Stripes(engine::PixelCanvas& canvas, bool vertical, std::array<Color, 3> colours)
{
    for (size_t i = 0; i < colours.size(); ++i) {
        const float at = static_cast<float>(i) / 3.0f;
        if (vertical)
            canvas.FillRoundedRect(at * Width, 0, Width / 3.0f + 1, Height, 0, colours[i]);
        else
            canvas.FillRoundedRect(0, at * Height, Width, Height / 3.0f + 1, 0, colours[i]);
    }
}

engine::PixelCanvas DrawFlag(const std::string& language)
{
    // The white ground shows through as the field of the first flag, which adds only two red bars,
    // 24 wide and centred.
    engine::PixelCanvas canvas(Width, Height, White);
    if (language == LocaleManager::English) {
        canvas.FillRoundedRect(Width / 2.0f - 12, 0, 24, Height, 0, Red);
        canvas.FillRoundedRect(0, Height / 2.0f - 12, Width, 24, 0, Red);
    } else if (language == LocaleManager::Turkish) {
        canvas.FillRoundedRect(0, 0, Width, Height, 0, { 0.89f, 0.04f, 0.09f, 1 });
        canvas.FillCircle(70, Height / 2.0f, 30, White);
        // The crescent is what remains of the white disc: this red one is smaller and shifted 8 to
        // the right, leaving 14 pixels on the left and none on the right.
        canvas.FillCircle(78, Height / 2.0f, 24, { 0.89f, 0.04f, 0.09f, 1 });
        canvas.FillDiamond(118, Height / 2.0f, 11, 11, White);
    } else if (language == LocaleManager::German) {
        Stripes(canvas, false, { Color { 0.05f, 0.05f, 0.05f, 1 }, Color { 0.87f, 0, 0, 1 }, Color { 1, 0.81f, 0, 1 } });
    } else if (language == LocaleManager::French) {
        Stripes(canvas, true, { Color { 0, 0.14f, 0.58f, 1 }, White, Color { 0.93f, 0.16f, 0.22f, 1 } });
    } else if (language == LocaleManager::Italian) {
        Stripes(canvas, true, { Color { 0, 0.57f, 0.27f, 1 }, White, Color { 0.81f, 0.17f, 0.22f, 1 } });
    }
    // Drawn last so that no colour covers it; it keeps white areas distinct from a light
    // background.
    canvas.StrokeRoundedRect(0, 0, Width, Height, 0, 2, { 0, 0, 0, 0.35f });
    return canvas;
}
#endif

}

void LanguageFlags::Register()
{
#ifdef QB_HAVE_ART
    for (const char* language : Languages)
        engine::Resources::RegisterSprite(DrawFlag(language).ToSprite(language, FlagPath(language)));
#endif
}

engine::GameObject* BuildFlagLocaleSelector(engine::GameObject* parent, Vector2 position)
{
    using W = WidgetFactory;
    LanguageFlags::Register();
    // 5 * 120 + 4 * 40 = 760.
    const float width = Languages.size() * FlagSize.x + (Languages.size() - 1) * FlagGap;
    auto* row = engine::RectTransform::CreateObject("Language Flags", parent);
    // The extra 40 makes room for the names under the flags.
    row->Place(look::Centre, position, { width, FlagSize.y + 40 });
    row->Owner()->AddComponent<FlagLocaleSelector>();
    for (size_t i = 0; i < Languages.size(); ++i) {
        const std::string language = Languages[i];
        // Flag centres run from -380 + 60 = -320 in steps of 160 to 320, with the third at 0.
        const float x = -width / 2 + FlagSize.x / 2 + static_cast<float>(i) * (FlagSize.x + FlagGap);
        auto* flag = engine::RectTransform::CreateObject(language + " Flag", row->Owner());
        flag->Place(look::Top, { x, -FlagSize.y / 2 }, FlagSize);
        auto* image = flag->Owner()->AddComponent<engine::Image>();
        image->SetSprite(engine::Resources::LoadSprite(FlagPath(language)));
        flag->Owner()->AddComponent<engine::Button>();
        flag->Owner()->AddComponent<LocaleFlagButton>()->language = language;
        // The label is as wide as one step, 160, so a long name can pass the flag's edges without
        // reaching its neighbour's label.
        W::Label(language + " Name", row->Owner(), { 0.5f, 0 }, { x, 16 }, { FlagSize.x + FlagGap, 32 }, language, 22,
            engine::TextAnchor::MiddleCenter, look::Faint);
    }
    return row->Owner();
}

}
