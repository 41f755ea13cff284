#pragma once

#include "engine/Math.h"
#include "foundation/GenericReward.h"
#include "ui/BadgeNotification.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
}

namespace qb {

class CurrencyLabel;
class FlyInAnimation;
class MovingCurrencyAnimation;
class MovingXPAnimation;
class GenericRewardItem;
class ProgressBar;
class StreakIcon;
class TabGroup;
class ToggleButton;
class UserGemContainer;
class ZoomScroller;

// Builders of the common widgets with their standard look, for screens laid out in code.
// Each places the widget's root at `position` from `anchor` of its parent.
class WidgetKit final {
public:
    struct Palette {
        static constexpr engine::Color TabBar { 0.12f, 0.2f, 0.16f, 1 };
        static constexpr engine::Color TabMarker { 0.93f, 0.73f, 0.25f, 1 };
        static constexpr engine::Color TabIdleText { 0.7f, 0.76f, 0.72f, 1 };
        static constexpr engine::Color ToggleOff { 0.35f, 0.37f, 0.42f, 1 };
        static constexpr engine::Color ToggleOn { 0.18f, 0.55f, 0.34f, 1 };
        static constexpr engine::Color Chip { 0.85f, 0.2f, 0.2f, 1 };
        static constexpr engine::Color Gem { 0.25f, 0.65f, 0.95f, 1 };
        static constexpr engine::Color Key { 0.95f, 0.78f, 0.2f, 1 };
        static constexpr engine::Color Tile { 0.2f, 0.24f, 0.3f, 1 };
        static constexpr engine::Color BarTrack { 0.1f, 0.1f, 0.12f, 1 };
        static constexpr engine::Color BarFill { 0.3f, 0.75f, 0.35f, 1 };
        static constexpr engine::Color Badge { 0.86f, 0.16f, 0.18f, 1 };
        static constexpr engine::Color Flame { 0.96f, 0.47f, 0.12f, 1 };
        static constexpr engine::Color Experience { 0.55f, 0.35f, 0.9f, 1 };
        static constexpr engine::Color ScrollTrack { 0, 0, 0, 0.35f };
        static constexpr engine::Color ScrollHandle { 0.93f, 0.73f, 0.25f, 1 };
    };

    // A row of equal tabs named "Tab <label>", the first selected; pages are the caller's.
    static TabGroup* Tabs(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
        engine::Vector2 position, engine::Vector2 size, const std::vector<std::string>& labels);
    // A switch with a label; off and on are told apart by colour.
    static ToggleButton* Toggle(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
        engine::Vector2 position, engine::Vector2 size, const std::string& label);
    static CurrencyLabel* Currency(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
        engine::Vector2 position, engine::Vector2 size, CurrencyType currency);
    // A reward tile with a state object per currency.
    static GenericRewardItem* RewardTile(const std::string& name, engine::GameObject* parent,
        engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);
    static UserGemContainer* GemHeader(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
        engine::Vector2 position, engine::Vector2 size);
    // The flame with its count and a tooltip above it.
    static StreakIcon* Streak(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
        engine::Vector2 position, float size, const std::string& tooltip);
    // A badge at the upper-right corner of its parent.
    static BadgeNotification* Badge(engine::GameObject* parent, NotificationType type, float size = 44);
    // A masked horizontal carousel of `size` with a thin scrollbar along its foot. Its items,
    // added with CarouselItem, are `itemWidth` wide, and each stands in the view's middle
    // when the carousel rests on it.
    static ZoomScroller* Carousel(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
        engine::Vector2 position, engine::Vector2 size, float itemWidth);
    // The next item of a carousel, a tile of the colour filling the item's slot; the
    // caller builds its content inside.
    static engine::RectTransform* CarouselItem(ZoomScroller* carousel, const std::string& name, engine::Color colour);
    // A fly-in over the whole of `parent`: a dimming backdrop, a balance panel at the top
    // with the currency's icon and a counting label, and the icons that fly into it.
    static MovingCurrencyAnimation* CurrencyFlyIn(const std::string& name, engine::GameObject* parent, CurrencyType currency);
    static MovingXPAnimation* XpFlyIn(const std::string& name, engine::GameObject* parent);
    static ProgressBar* Bar(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
        engine::Vector2 position, engine::Vector2 size);
};

}
