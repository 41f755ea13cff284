/*
 * Assembles the composite widgets from the plain pieces of WidgetFactory and connects them to the
 * components that run them. A builder makes the root object, adds the widget's component, creates
 * the child graphics and stores them in that component's fields, then returns the component.
 * Currency pictures come from shared tables, and both fly-ins share one construction routine. The
 * carousel is built in two stages: Carousel leaves its measurements on the content object, and
 * each later CarouselItem call reads them to place one more tile.
 */
#include "ui/WidgetKit.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ParticleEmitter.h"
#include "ui/ChipLabel.h"
#include "ui/FlyInAnimation.h"
#include "ui/IncreasingText.h"
#include "ui/GenericRewardItem.h"
#include "ui/ProgressBar.h"
#include "ui/StreakIcon.h"
#include "ui/TabGroup.h"
#include "ui/ToggleButton.h"
#include "ui/UserGemContainer.h"
#include "ui/WidgetFactory.h"
#include "ui/ZoomScroller.h"

namespace qb {

namespace {

using engine::Color;
using engine::TextAnchor;
using engine::Vector2;

constexpr Vector2 Centre { 0.5f, 0.5f };
constexpr Vector2 LeftMiddle { 0, 0.5f };
// The gap between neighbouring items; CarouselItem adds it to the item width to get the distance
// from one item to the next.
constexpr float CarouselSpacing = 24;
constexpr float CarouselBarHeight = 8;

// How far the first item stands from the content's left edge, so that it can sit in the
// middle of the view: (view width - item width) / 2, kept on the carousel's object.
struct CarouselLayout final : engine::Component {
    float itemWidth { 0 };
    float padding { 0 };
};

constexpr Vector2 FlyInPanelSize { 360, 84 };

// Each currency's colour and the letter on its icon, by `CurrencyType`.
constexpr Color CurrencyColours[] { WidgetKit::Palette::Chip, WidgetKit::Palette::Gem, WidgetKit::Palette::Key };
// The currency's numeric value indexes both tables, and the name list in IconOf as well. Their
// order must therefore follow the enum, and a currency added to it needs an entry in all three.
constexpr const char* CurrencyLetters[] { "$", "G", "K" };

// A square of the currency's colour with its letter: the picture of chips, gems or keys.
engine::RectTransform* CurrencyArt(const char* name, CurrencyType currency, engine::GameObject* parent, Vector2 anchor,
    Vector2 position, float size)
{
    const auto index = static_cast<size_t>(currency);
    auto* art = WidgetFactory::Panel(name, parent, anchor, position, { size, size }, CurrencyColours[index]);
    // The picture lets taps through, so an icon on a button or tile does not take the press meant
    // for its parent.
    art->Owner()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    WidgetFactory::Label("Letter", art->Owner(), Centre, { 0, 0 }, { size, size }, CurrencyLetters[index], size * 0.6f,
        TextAnchor::MiddleCenter, Color::White())
        ->SetRaycastTarget(false);
    return art;
}

// The backdrop, the balance panel and the emitter of a fly-in, in that drawing order.
void BuildFlyIn(FlyInAnimation* animation, int items, float secondsBetweenItems, Color colour, const std::string& iconText)
{
    auto* root = animation->Owner();
    auto* modal = WidgetFactory::Backdrop(root);
    // The backdrop only dims; taps pass to the screen, so a faded-out backdrop never blocks it.
    modal->SetRaycastTarget(false);
    // The backdrop and the balance panel get separate groups, so one can fade while the other
    // stays visible.
    animation->_modal = WidgetFactory::FadeGroup(modal->Owner());
    auto* panel = WidgetFactory::Panel("Balance", root, { 0.5f, 1 }, { 0, -80 }, FlyInPanelSize, WidgetFactory::Palette::Strip);
    animation->_currencyContainer = WidgetFactory::FadeGroup(panel->Owner());
    // The sizes follow from the panel's 360 by 84: the icon is 84 - 20 = 64 square, and its centre
    // lies 64 / 2 + 12 = 44 from the left edge.
    const float iconSize = FlyInPanelSize.y - 20;
    auto* icon = WidgetFactory::Panel("Icon", panel->Owner(), LeftMiddle, { iconSize / 2 + 12, 0 }, { iconSize, iconSize }, colour);
    icon->Owner()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    WidgetFactory::Label("Icon Text", icon->Owner(), Centre, { 0, 0 }, { iconSize, iconSize }, iconText, iconSize * 0.45f,
        TextAnchor::MiddleCenter, Color::White());
    // The text area starts at 64 + 28 = 92. The label is 360 - 92 - 12 = 256 wide and centred at
    // 92 + 268 / 2 = 226, so it runs from 98 to 354, clear of the icon's right edge at 76.
    const float textLeft = iconSize + 28;
    auto* label = WidgetFactory::Label("Value", panel->Owner(), LeftMiddle, { textLeft + (FlyInPanelSize.x - textLeft) / 2, 0 },
        { FlyInPanelSize.x - textLeft - 12, FlyInPanelSize.y }, "0", FlyInPanelSize.y * 0.48f, TextAnchor::MiddleLeft,
        Color::White());
    animation->_text = label->Owner()->AddComponent<IncreasingText>();
    animation->_text->_animateOnEnable = false;

    auto* icons = engine::RectTransform::CreateObject("Flying Icons", root);
    icons->Place(Centre, { 0, 0 }, { 10, 10 });
    auto* emitter = icons->Owner()->AddComponent<engine::ParticleEmitter>();
    emitter->SetPlayOnEnable(true);
    // One icon leaves at once and the other items - 1 follow at the steady rate. Ten items 0.5
    // seconds apart give 2 per second for 4.5 seconds, so 1 + 9 = 10. The interval must be above
    // zero because the rate divides by it, and there must be at least one item or the duration
    // turns negative.
    emitter->SetBurst(1);
    emitter->SetRate(1 / secondsBetweenItems);
    emitter->SetDuration(secondsBetweenItems * float(items - 1));
    emitter->SetLifetime(2.5f);
    emitter->SetSpeed(900);
    emitter->SetDirection(90, 140);
    emitter->SetSize(44, 30);
    emitter->SetColor(colour, colour);
    // The target is the icon on the balance panel, which is why the panel has to be built before
    // the emitter.
    emitter->SetTarget(icon->Owner(), 6);
    animation->particleSystem = emitter;
}

engine::Scrollbar* CarouselBar(engine::GameObject* view, float width)
{
    // The track is 60% of the view's width and its centre is 8 above the foot, so it covers the
    // strip from 4 to 12. Carousel keeps its content above that strip.
    auto* track = WidgetFactory::Panel("Scrollbar", view, { 0.5f, 0 }, { 0, CarouselBarHeight }, { width * 0.6f, CarouselBarHeight },
        WidgetKit::Palette::ScrollTrack);
    auto* bar = track->Owner()->AddComponent<engine::Scrollbar>();
    auto* handle = WidgetFactory::Panel("Handle", track->Owner(), Centre, { 0, 0 }, { 0, 0 }, WidgetKit::Palette::ScrollHandle);
    handle->Owner()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    bar->SetHandleRect(handle);
    return bar;
}

engine::Image* IconOf(CurrencyType currency, engine::GameObject* parent, float size)
{
    static constexpr const char* names[] { "Chip Icon", "Gem Icon", "Key Icon" };
    // The offset of half the size sets the icon flush with the parent's left edge. Icons of one
    // size under the same parent land exactly on top of each other, which Currency relies on.
    return CurrencyArt(names[static_cast<size_t>(currency)], currency, parent, LeftMiddle, { size / 2, 0 }, size)
        ->Owner()
        ->GetComponent<engine::Image>();
}

TabButton* TabAt(engine::GameObject* bar, size_t index, size_t count, Vector2 size, const std::string& label)
{
    // Tabs share the bar's width equally, each centred in its slot: three tabs on a bar 600 wide
    // are 200 each, with centres at 100, 300 and 500. The count must not be zero.
    const float width = size.x / static_cast<float>(count);
    auto* rect = engine::RectTransform::CreateObject("Tab " + label, bar);
    rect->Place({ 0, 0.5f }, { width * (static_cast<float>(index) + 0.5f), 0 }, { width, size.y });
    rect->Owner()->AddComponent<engine::Image>()->SetColor(WidgetKit::Palette::TabBar);
    auto* tab = rect->Owner()->AddComponent<TabButton>();
    tab->_button = rect->Owner()->AddComponent<engine::Button>();
    auto* marker = WidgetFactory::Panel("Selected", rect->Owner(), { 0.5f, 0 }, { 0, 4 }, { width - 12, 8 },
        WidgetKit::Palette::TabMarker);
    tab->_tabActive = marker->Owner()->GetComponent<engine::Image>();
    // The marker lies over the tab's lower edge, so it must let taps through to the tab.
    tab->_tabActive->SetRaycastTarget(false);
    tab->_text = WidgetFactory::Label("Label", rect->Owner(), Centre, { 0, 4 }, { width - 12, size.y - 16 }, label,
        size.y * 0.4f, TextAnchor::MiddleCenter, WidgetKit::Palette::TabIdleText);
    tab->_defaultTextColor = WidgetKit::Palette::TabIdleText;
    // Exactly one tab starts selected, the leftmost.
    tab->_isSelected = index == 0;
    return tab;
}

}

TabGroup* WidgetKit::Tabs(const std::string& name, engine::GameObject* parent, Vector2 anchor, Vector2 position,
    Vector2 size, const std::vector<std::string>& labels)
{
    auto* bar = WidgetFactory::Panel(name, parent, anchor, position, size, Palette::TabBar);
    auto* group = bar->Owner()->AddComponent<TabGroup>();
    // Buttons are stored in label order, so a tab's position in the group equals its label's
    // index. An empty list leaves a bare bar, and TabAt never divides by a zero count.
    for (size_t i = 0; i < labels.size(); ++i)
        group->_buttons.push_back(TabAt(bar->Owner(), i, labels.size(), size, labels[i]));
    return group;
}

ToggleButton* WidgetKit::Toggle(const std::string& name, engine::GameObject* parent, Vector2 anchor,
    Vector2 position, Vector2 size, const std::string& label)
{
    auto* rect = WidgetFactory::Panel(name, parent, anchor, position, size, Palette::ToggleOff);
    rect->Owner()->AddComponent<engine::Button>();
    auto* toggle = rect->Owner()->AddComponent<ToggleButton>();
    // The off colour is also the one the panel was created with, so the stored colour and the
    // first look agree; change both together.
    toggle->_offColor = Palette::ToggleOff;
    toggle->_onColor = Palette::ToggleOn;
    WidgetFactory::Label("Label", rect->Owner(), Centre, { 0, 0 }, size, label, size.y * 0.42f,
        TextAnchor::MiddleCenter, Color::White());
    return toggle;
}

CurrencyLabel* WidgetKit::Currency(const std::string& name, engine::GameObject* parent, Vector2 anchor,
    Vector2 position, Vector2 size, CurrencyType currency)
{
    auto* rect = engine::RectTransform::CreateObject(name, parent);
    rect->Place(anchor, position, size);
    auto* label = rect->Owner()->AddComponent<CurrencyLabel>();
    // All three icons are created in the same square at the left end, whichever currency is asked
    // for; the requested one is only recorded in rewardCurrency.
    label->iconChip = IconOf(CurrencyType::Chip, rect->Owner(), size.y);
    label->iconGem = IconOf(CurrencyType::Gem, rect->Owner(), size.y);
    label->iconKey = IconOf(CurrencyType::Key, rect->Owner(), size.y);
    label->rewardCurrency = currency;
    // The value starts a quarter of the height past the icon and runs to the right edge. In a
    // label 200 by 40 the icon ends at 40, the text starts at 50, and it is 150 wide with its
    // centre at 125.
    const float textLeft = size.y * 1.25f;
    label->textValue = WidgetFactory::Label("Value", rect->Owner(), LeftMiddle, { textLeft + (size.x - textLeft) / 2, 0 },
        { size.x - textLeft, size.y }, "0", size.y * 0.7f, TextAnchor::MiddleLeft, Color::White());
    return label;
}

GenericRewardItem* WidgetKit::RewardTile(const std::string& name, engine::GameObject* parent, Vector2 anchor,
    Vector2 position, Vector2 size)
{
    auto* rect = WidgetFactory::Panel(name, parent, anchor, position, size, Palette::Tile);
    rect->Owner()->AddComponent<engine::LayoutElement>();
    auto* item = rect->Owner()->AddComponent<GenericRewardItem>();
    // Makes one currency's picture and returns its object. The three pictures share one place, a
    // little above the tile's centre, so they overlap until the others are hidden.
    auto state = [&](const char* stateName, CurrencyType currency) {
        return CurrencyArt(stateName, currency, rect->Owner(), Centre, { 0, size.y * 0.12f }, size.x * 0.45f)->Owner();
    };
    item->stateChips = state("Chips", CurrencyType::Chip);
    item->stateGems = state("Gems", CurrencyType::Gem);
    item->stateKeys = state("Keys", CurrencyType::Key);
    // The amount sits below the pictures. On a tile 200 by 240 it is 160 by 48 with its centre
    // 38.4 above the foot, while the 90 square picture is centred 28.8 above the middle. Chip is
    // just the currency it starts with.
    item->currencyLabel = Currency("Amount", rect->Owner(), { 0.5f, 0 }, { 0, size.y * 0.16f },
        { size.x * 0.8f, size.y * 0.2f }, CurrencyType::Chip);
    return item;
}

UserGemContainer* WidgetKit::GemHeader(const std::string& name, engine::GameObject* parent, Vector2 anchor,
    Vector2 position, Vector2 size)
{
    auto* rect = WidgetFactory::Panel(name, parent, anchor, position, size, WidgetFactory::Palette::Strip);
    rect->Owner()->AddComponent<engine::Button>();
    auto* container = rect->Owner()->AddComponent<UserGemContainer>();
    // IconOf sets the icon flush left, so it is moved to the middle of a square as wide as the
    // header is high. At height 60 the icon is 42 and its centre goes from 21 to 30, leaving a
    // margin of 9.
    IconOf(CurrencyType::Gem, rect->Owner(), size.y * 0.7f)->GetRectTransform()->SetAnchoredPosition({ size.y * 0.5f, 0 });
    // One header height is kept free at each end, for the icon on the left and the shop button on
    // the right: a header 300 by 60 leaves 180 for the number.
    container->textGems = WidgetFactory::Label("Gems", rect->Owner(), Centre, { 0, 0 }, { size.x - 2 * size.y, size.y },
        "0", size.y * 0.55f, TextAnchor::MiddleCenter, Color::White());
    container->buttonShop = WidgetFactory::LabelledButton("Shop Button", rect->Owner(), { 1, 0.5f },
        { -size.y * 0.5f, 0 }, { size.y * 0.8f, size.y * 0.8f }, "+", Palette::Gem);
    return container;
}

StreakIcon* WidgetKit::Streak(const std::string& name, engine::GameObject* parent, Vector2 anchor, Vector2 position,
    float size, const std::string& tooltip)
{
    auto* rect = WidgetFactory::Panel(name, parent, anchor, position, { size, size }, Palette::Flame);
    rect->Owner()->AddComponent<engine::Button>();
    WidgetFactory::Label("Count", rect->Owner(), Centre, { 0, 0 }, { size, size }, "2", size * 0.55f,
        TextAnchor::MiddleCenter, Color::White());
    // The tooltip is as high as the flame and centred 0.7 of the size above its top edge, which
    // leaves a gap of 0.2. For size 50 it covers 10 to 60 above the flame and is 250 wide.
    auto* tip = WidgetFactory::Panel("Tooltip", rect->Owner(), { 0.5f, 1 }, { 0, size * 0.7f }, { size * 5, size },
        WidgetFactory::Palette::Panel);
    WidgetFactory::Label("Text", tip->Owner(), Centre, { 0, 0 }, { size * 5 - 16, size }, tooltip, size * 0.34f);
    auto* icon = rect->Owner()->AddComponent<StreakIcon>();
    // The group is on the tooltip alone, so fading it leaves the flame and its count visible.
    icon->canvasTooltip = WidgetFactory::FadeGroup(tip->Owner());
    return icon;
}

BadgeNotification* WidgetKit::Badge(engine::GameObject* parent, NotificationType type, float size)
{
    // The centre lies a fifth of the size inside the parent's corner, so the badge overhangs it:
    // at size 44 it is 8.8 inside and sticks out 13.2 on both sides.
    auto* rect = WidgetFactory::Panel("Badge", parent, { 1, 1 }, { -size * 0.2f, -size * 0.2f }, { size, size },
        Palette::Badge);
    // Taps on the badge go to the widget it decorates.
    rect->Owner()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto* badge = rect->Owner()->AddComponent<BadgeNotification>();
    badge->notificationType = type;
    // The text area is wider than the badge, 70.4 at size 44, to give longer counts room. It
    // starts empty.
    badge->textCount = WidgetFactory::Label("Count", rect->Owner(), Centre, { 0, 0 }, { size * 1.6f, size }, "",
        size * 0.55f, TextAnchor::MiddleCenter, Color::White());
    return badge;
}

ZoomScroller* WidgetKit::Carousel(const std::string& name, engine::GameObject* parent, Vector2 anchor,
    Vector2 position, Vector2 size, float itemWidth)
{
    // Nearly clear, so that a drag anywhere in the view reaches the scroll view.
    auto* view = WidgetFactory::Panel(name, parent, anchor, position, size, { 0, 0, 0, 0.01f });
    // Clips the items that extend beyond the view on either side.
    view->Owner()->AddComponent<engine::RectMask2D>();
    auto* scroll = view->Owner()->AddComponent<engine::ScrollRect>();
    scroll->SetVertical(false);
    auto* content = engine::RectTransform::CreateObject("Items", view);
    // The content is tied to the view's left edge and stretches with its height. With the pivot on
    // that same edge, widening it in CarouselItem extends it to the right and leaves the existing
    // items in place.
    content->SetAnchors({ 0, 0 }, { 0, 1 });
    content->SetPivot({ 0, 0.5f });
    // The height here is an inset: the content is 2 * 8 + 8 = 24 lower than the view, and the
    // shift up by 12 puts all of that gap at the foot, where the scrollbar lies.
    content->SetSizeDelta({ size.x, -2 * CarouselBarHeight - 8 });
    content->SetAnchoredPosition({ 0, CarouselBarHeight + 4 });
    scroll->SetContent(content);
    // The measurements go on the content, the object that also carries the returned ZoomScroller,
    // so CarouselItem can find them from that pointer.
    auto* layout = content->Owner()->AddComponent<CarouselLayout>();
    layout->itemWidth = itemWidth;
    // A view 800 wide with items of 300 gets a padding of 250.
    layout->padding = (size.x - itemWidth) / 2;
    auto* bar = CarouselBar(view->Owner(), size.x);
    scroll->SetHorizontalScrollbar(bar);
    auto* carousel = content->Owner()->AddComponent<ZoomScroller>();
    carousel->scrollBar = bar->Owner();
    return carousel;
}

engine::RectTransform* WidgetKit::CarouselItem(ZoomScroller* carousel, const std::string& name, Color colour)
{
    auto* content = carousel->GetComponent<engine::RectTransform>();
    // The carousel must be one made by Carousel, since the layout read here is put there by that
    // method alone.
    const auto* layout = carousel->GetComponent<CarouselLayout>();
    // The number of children is the new item's slot, so it is read before the panel is created.
    // Anything else placed directly under the content would use up a slot.
    const auto index = static_cast<float>(content->Owner()->ChildCount());
    const float stride = layout->itemWidth + CarouselSpacing;
    // The resolved height is needed here; the size delta's y is the negative inset set in
    // Carousel.
    const float height = content->Size().y;
    auto* item = WidgetFactory::Panel(name, content->Owner(), LeftMiddle,
        { layout->padding + index * stride + layout->itemWidth / 2, 0 }, { layout->itemWidth, height }, colour);
    // The width grows so that the last item can also reach the middle. With padding 250 and stride
    // 324, the first item is centred at 400 and the width is 500 + 324 - 24 = 800. The second is
    // centred at 724 with a width of 1124, and scrolling by the extra 324 brings it to 400. The y
    // is passed back unchanged to keep the inset.
    content->SetSizeDelta({ 2 * layout->padding + (index + 1) * stride - CarouselSpacing, content->SizeDelta().y });
    return item;
}

MovingCurrencyAnimation* WidgetKit::CurrencyFlyIn(const std::string& name, engine::GameObject* parent, CurrencyType currency)
{
    auto* root = engine::RectTransform::CreateObject(name, parent);
    root->Stretch();
    auto* animation = root->Owner()->AddComponent<MovingCurrencyAnimation>();
    const auto index = static_cast<size_t>(currency);
    // The emitter takes the item count and delay from the animation's own fields, so both agree
    // when built. The values are copied here; changing those fields later does not retime the
    // emitter.
    BuildFlyIn(animation, animation->_numItems, animation->_delayInBetween, CurrencyColours[index], CurrencyLetters[index]);
    // Created after the other parts, so it is the root's last child and what is put in it is drawn
    // above them.
    animation->_container = engine::RectTransform::CreateObject("Spawned", root)->Owner();
    return animation;
}

MovingXPAnimation* WidgetKit::XpFlyIn(const std::string& name, engine::GameObject* parent)
{
    auto* root = engine::RectTransform::CreateObject(name, parent);
    root->Stretch();
    auto* animation = root->Owner()->AddComponent<MovingXPAnimation>();
    // The count and interval are fixed here, giving ten icons over 4.5 seconds.
    BuildFlyIn(animation, 10, 0.5f, Palette::Experience, "XP");
    return animation;
}

ProgressBar* WidgetKit::Bar(const std::string& name, engine::GameObject* parent, Vector2 anchor, Vector2 position,
    Vector2 size)
{
    auto* track = WidgetFactory::Panel(name, parent, anchor, position, size, Palette::BarTrack);
    auto* bar = track->Owner()->AddComponent<ProgressBar>();
    // The fill is 6 smaller each way, so a rim of 3 of the track shows all round it.
    auto* fill = WidgetFactory::Panel("Fill", track->Owner(), Centre, { 0, 0 }, { size.x - 6, size.y - 6 }, Palette::BarFill);
    bar->mask = fill->Owner()->GetComponent<engine::Image>();
    // Progress is shown by the fill amount while the rect keeps its full size, which needs the
    // Filled type. The bar starts empty.
    bar->mask->SetImageType(engine::Image::Type::Filled);
    bar->mask->SetFillAmount(0);
    // Created after the fill and as a child of the track, so the text stays on top and is not cut
    // off with the fill.
    bar->textProgress = WidgetFactory::Label("Progress", track->Owner(), Centre, { 0, 0 }, size, "", size.y * 0.6f,
        TextAnchor::MiddleCenter, Color::White());
    return bar;
}

}
