/*
 * Builds the post-game panel, the point-gap widgets and their popup entirely in code, creating
 * objects, placing them and storing them in the handles of the components that drive them. Small
 * helpers make framed boxes, labels and cards; the four public builders put these together and
 * return the component. Creation order matters, as later siblings are drawn over earlier ones, and
 * so does the parent chosen, since it decides what moves, fades or hides together. The components
 * rely on the handles set here, so a widget left unassigned drops out of their animations.
 */
#include "table/ending/PostGameScreen.h"

#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "table/ending/DeadwoodSumLabel.h"
#include "table/ending/PointGapDisplays.h"
#include "table/ending/PostGame.h"
#include "table/ending/PostGameRewards.h"
#include "ui/ChipLabel.h"
#include "ui/FacebookImageLoader.h"
#include "ui/ProgressBar.h"
#include "ui/StreakIcon.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetKit.h"

namespace qb {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;
using F = WidgetFactory;

namespace {

// Used as an anchor: positions given with it are offsets from the middle of the parent, with y
// growing upwards.
constexpr Vector2 Centre { 0.5f, 0.5f };

// Colours are red, green, blue and alpha from 0 to 1. An alpha below 1 lets what lies behind show
// through, as Shade does with the table.
struct Look {
    static constexpr Color Felt { 0.07f, 0.3f, 0.19f, 0.97f };
    static constexpr Color FeltDark { 0.04f, 0.2f, 0.12f, 1 };
    static constexpr Color Gold { 0.93f, 0.76f, 0.3f, 1 };
    static constexpr Color Cream { 0.98f, 0.95f, 0.86f, 1 };
    static constexpr Color Muted { 0.7f, 0.8f, 0.72f, 1 };
    static constexpr Color Shade { 0, 0, 0, 0.62f };
    static constexpr Color Grey { 0.42f, 0.45f, 0.44f, 1 };
    static constexpr Color Glow { 1, 0.84f, 0.3f, 0.45f };
    static constexpr Color Balloon { 1, 1, 1, 0.96f };
};

// A panel with a border: the border colour behind an inset fill.
RectTransform* Framed(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
    Color fill, Color border, float width = 3)
{
    // The border is the outer panel and the one returned. Children that callers add to it come
    // after the fill and are therefore drawn over it.
    auto* frame = F::Panel(name, parent, anchor, position, size, border);
    // The border width is taken off on both sides: a 300 by 230 frame with the default width of 3
    // gets a 294 by 224 fill.
    auto* inner = F::Panel("Inner", frame->Owner(), Centre, { 0, 0 }, { size.x - 2 * width, size.y - 2 * width }, fill);
    // The fill covers most of the frame, so it is kept from catching pointer hits itself.
    inner->Owner()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    return frame;
}

// A centred one-line label. Without wrapping, long text runs past its box instead of breaking, so
// notices of several lines use F::Label directly. Since this helper takes the plain name Text, the
// widget type is written engine::Text throughout.
engine::Text* Text(GameObject* parent, const std::string& name, Vector2 position, Vector2 size, const std::string& text,
    float fontSize, Color colour = Look::Cream, Vector2 anchor = Centre)
{
    auto* label = F::Label(name, parent, anchor, position, size, text, fontSize, TextAnchor::MiddleCenter, colour);
    label->SetWrap(false);
    return label;
}

// ---------------------------------------------------------------- player card

AvatarPostGame* BuildAvatarCard(const std::string& name, GameObject* parent, float x)
{
    auto* root = RectTransform::CreateObject(name, parent);
    // The caller's x puts the two cards on either side of the group's middle. The 100 is added to
    // the group's own height, so the cards rise with the group.
    root->Place(Centre, { x, 100 }, { 300, 230 });
    auto* card = root->Owner()->AddComponent<AvatarPostGame>();
    // Made before the card's frame so that it lies behind it. Being 30 wider and taller than the
    // frame, it shows as a rim of 15 on each side.
    auto* glow = F::Panel("WinnerBackground", root->Owner(), Centre, { 0, 0 }, { 330, 260 }, Look::Glow);
    // SetWinner switches this object on and AnimateWinner fades it, so it needs a group of its
    // own, apart from the ribbon.
    card->winnerBackground = F::FadeGroup(glow->Owner());
    Framed("Card", root->Owner(), Centre, { 0, 0 }, { 300, 230 }, Look::FeltDark, Look::Gold);
    auto* picture = Framed("Picture", root->Owner(), { 0.5f, 1 }, { 0, -76 }, { 120, 120 }, Look::FeltDark, Look::Gold);
    card->textInitial = Text(picture->Owner(), "Initial", { 0, 0 }, { 112, 112 }, "", 70, Look::Gold);
    // Lies over the initial but starts fully transparent, so the letter is seen as long as the
    // image stays that way.
    auto* image = F::Panel("Image", picture->Owner(), Centre, { 0, 0 }, { 112, 112 }, { 1, 1, 1, 0 });
    image->Owner()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    card->facebookImageLoader = image->Owner()->AddComponent<FacebookImageLoader>();
    card->textPlayerName = Text(root->Owner(), "Name", { 0, 62 }, { 280, 40 }, "", 30, Look::Cream, { 0.5f, 0 });
    auto* chips = Text(root->Owner(), "Chips", { 0, 26 }, { 280, 32 }, "", 24, Look::Gold, { 0.5f, 0 });
    card->chipLabel = chips->Owner()->AddComponent<ChipLabel>();
    // The component sits on the same object as the text it writes to.
    card->chipLabel->textChips = chips;

    // Ribbon and trumpets share this parent, so switching one object shows or hides the whole
    // decoration.
    auto* winner = RectTransform::CreateObject("Winner", root);
    winner->Place({ 0.5f, 1 }, { 0, 6 }, { 300, 60 });
    card->winnerGroup = winner->Owner();
    auto* ribbon = Framed("WinnerText", winner->Owner(), Centre, { 0, 0 }, { 170, 48 }, Look::Gold, Look::Cream, 2);
    Text(ribbon->Owner(), "Label", { 0, 0 }, { 170, 48 }, "WINNER", 28, Look::FeltDark);
    // The handle takes the ribbon, not the label in it, so the pop scales box and word together.
    card->winnerText = ribbon;
    card->leftTrompet = F::Panel("LeftTrumpet", winner->Owner(), Centre, { -118, 0 }, { 56, 22 }, Look::Gold);
    card->rightTrompet = F::Panel("RightTrumpet", winner->Owner(), Centre, { 118, 0 }, { 56, 22 }, Look::Gold);
    // Opposite angles make the two trumpets mirror each other.
    card->leftTrompet->SetLocalEulerAngles({ 0, 0, 18 });
    card->rightTrompet->SetLocalEulerAngles({ 0, 0, -18 });

    auto* ready = Framed("Ready", root->Owner(), { 1, 1 }, { -36, -36 }, { 92, 40 }, { 0.18f, 0.55f, 0.34f, 1 }, Look::Cream, 2);
    Text(ready->Owner(), "Label", { 0, 0 }, { 92, 40 }, "READY", 22);
    card->textReady = F::FadeGroup(ready->Owner());
    // Hidden by alpha and not switched off, because SetReady changes the alpha alone and does not
    // activate the object.
    card->textReady->SetAlpha(0);

    // Stays active here; the card's own Awake hides it through HideBalloon.
    auto* balloon = F::Panel("Balloon", root->Owner(), { 0.5f, 0 }, { 0, -40 }, { 300, 56 }, Look::Balloon);
    card->chatBalloon = balloon->Owner();
    card->chatBalloonText = Text(balloon->Owner(), "Text", { 0, 0 }, { 290, 56 }, "", 24, WidgetFactory::Palette::Ink);
    // Matches the state after SetWinner(false, false), so IsWinnerShown answers false on a new
    // card.
    winner->Owner()->SetActive(false);
    glow->Owner()->SetActive(false);
    return card;
}

DeadwoodSumLabel* BuildPointsLabel(const std::string& name, GameObject* parent, Vector2 position)
{
    auto* root = RectTransform::CreateObject(name, parent);
    root->Place(Centre, position, { 220, 110 });
    auto* label = root->Owner()->AddComponent<DeadwoodSumLabel>();
    label->textCount = Text(root->Owner(), "Count", { 0, -8 }, { 220, 90 }, "0", 76, Look::Gold);
    // The handle keeps the title's object and not its Text, so the title can be switched as a
    // whole.
    label->imageTitle = Text(root->Owner(), "Title", { 0, 54 }, { 220, 30 }, "POINT GAP", 24, Look::Muted)->Owner();
    return label;
}

// ---------------------------------------------------------------- rewards and chest

RectTransform* RewardGroup(GameObject* row, const std::string& name, const std::string& caption, engine::Text** value)
{
    // The position is left at zero because the row's layout group places its children.
    auto* group = Framed(name, row, Centre, { 0, 0 }, { 200, 110 }, Look::FeltDark, Look::Gold, 2);
    // PostGameRewardsView looks for this CanvasGroup when it wakes. Without it the group would
    // still scale but not fade.
    F::FadeGroup(group->Owner());
    Text(group->Owner(), "Caption", { 0, 30 }, { 190, 30 }, caption, 22, Look::Muted);
    *value = Text(group->Owner(), "Value", { 0, -14 }, { 190, 50 }, "", 40, Look::Cream);
    return group;
}

PostGameRewardsView* BuildRewards(GameObject* parent)
{
    auto* root = RectTransform::CreateObject("Rewards", parent);
    // Set left of the middle to leave room for the chest card on the right.
    root->Place(Centre, { -130, -190 }, { 700, 200 });
    // This is the group Show fades in as a whole, apart from those on the single rewards.
    F::FadeGroup(root->Owner());
    auto* row = RectTransform::CreateObject("Groups", root);
    row->Place({ 0.5f, 1 }, { 0, -55 }, { 700, 110 });
    auto* layout = row->Owner()->AddComponent<engine::HorizontalLayoutGroup>();
    // Three groups of 200 and two gaps of 30 take 660 of the 700 available; a fourth group would
    // not fit at this size.
    layout->SetSpacing(30);
    layout->SetChildAlignment(TextAnchor::MiddleCenter);
    // The layout moves the groups but leaves their width and height as RewardGroup set them.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    auto* view = root->Owner()->AddComponent<PostGameRewardsView>();
    // Each RewardGroup call overwrites this pointer, so it has to be copied to its handle before
    // the next call.
    engine::Text* value = nullptr;
    view->multiplierTransform = RewardGroup(row->Owner(), "Multiplier", "MULTIPLIER", &value);
    view->textRewardPotMultiplier = value;
    view->potTransform = RewardGroup(row->Owner(), "Pot", "POT", &value);
    view->textPot = value;
    view->xpTransform = RewardGroup(row->Owner(), "Xp", "XP", &value);
    view->textXp = value;
    view->groupContainer = row;
    // A child of the root and not of the row, so the layout group does not treat the streak line
    // as a fourth reward.
    auto* streak = RectTransform::CreateObject("WinStreak", root);
    streak->Place({ 0.5f, 0 }, { 0, 30 }, { 600, 56 });
    view->winStreakBonusContainer = streak->Owner();
    view->winStreakBonusIcon = WidgetKit::Streak("Flame", streak->Owner(), { 0, 0.5f }, { 60, 0 }, 48, "Games won in a row");
    view->winStreakBonusText = Text(streak->Owner(), "Text", { 40, 0 }, { 500, 50 }, "", 30, Look::Gold);
    // Off until ShowWinStreak switches it on for a won match with a bonus.
    streak->Owner()->SetActive(false);
    return view;
}

PostGameChest* BuildChestCard(GameObject* parent)
{
    auto* card = Framed("Chest", parent, Centre, { 470, -190 }, { 260, 220 }, Look::FeltDark, Look::Gold);
    auto* chest = card->Owner()->AddComponent<PostGameChest>();
    // This group and the one for full slots both fill the card and overlap, which is why ShowChest
    // shows at most one of them.
    auto* fresh = RectTransform::CreateObject("NewChest", card);
    fresh->Stretch();
    chest->newChest = fresh->Owner();
    Text(fresh->Owner(), "Caption", { 0, 80 }, { 240, 30 }, "NEW CHEST!", 26, Look::Gold);
    chest->chestImage = F::Panel("Image", fresh->Owner(), Centre, { 0, 0 }, { 110, 110 }, { 0.6f, 0.38f, 0.18f, 1 })
                            ->Owner()->GetComponent<engine::Image>();
    chest->textChestName = Text(fresh->Owner(), "Name", { 0, -82 }, { 240, 32 }, "", 26, Look::Cream);
    auto* full = RectTransform::CreateObject("SlotsFull", card);
    full->Stretch();
    chest->slotsFull = full->Owner();
    // Made with F::Label and then set to wrap, since the sentence is too long for one line of 220.
    auto* notice = F::Label("Text", full->Owner(), Centre, { 0, 0 }, { 220, 160 }, "Your chest slots are full! Open a chest to make room.",
        26, TextAnchor::MiddleCenter, Look::Cream);
    notice->SetWrap(true);
    // ShowChest switches the two inner groups but not the card itself, so the caller has to
    // activate the card as well.
    card->Owner()->SetActive(false);
    return chest;
}

// ---------------------------------------------------------------- point-gap bar parts

GameObject* BuildDivider(GameObject* parent)
{
    auto* root = RectTransform::CreateObject("Divider", parent);
    // Both anchors sit at the left edge, so the divider's x is a distance from the left end of the
    // track, not from its middle.
    root->SetAnchors({ 0, 0.5f }, { 0, 0.5f });
    root->SetSizeDelta({ 90, 80 });
    F::Panel("Tick", root->Owner(), Centre, { 0, 22 }, { 4, 40 }, Look::Cream);
    auto* divider = root->Owner()->AddComponent<PointGapDivider>();
    divider->textValue = Text(root->Owner(), "Value", { 0, -20 }, { 90, 30 }, "", 22, Look::Muted);
    // Returns the plain object because the displayer takes this function as its prefab and stores
    // it as such.
    return root->Owner();
}

GameObject* BuildSegment(GameObject* parent)
{
    auto* root = RectTransform::CreateObject("Segment", parent);
    root->SetSizeDelta({ 100, 60 });
    auto* segment = root->Owner()->AddComponent<PointGapMultiplier>();
    auto* yellow = F::Panel("Yellow", root->Owner(), Centre, { 0, 0 }, { 100, 60 }, Look::Gold);
    // Anchored to all four corners, so the fill follows the segment when its width is changed.
    yellow->SetAnchors({ 0, 0 }, { 1, 1 });
    // With stretched anchors this is a difference from the parent's size: a segment of 100 gets a
    // fill of 96, which leaves a gap of 4 between neighbours.
    yellow->SetSizeDelta({ -4, 0 });
    // Comes after the yellow fill and covers it while both are active. Each has its own label, so
    // a fill and its text switch together.
    auto* grey = F::Panel("Gray", root->Owner(), Centre, { 0, 0 }, { 100, 60 }, Look::Grey);
    grey->SetAnchors({ 0, 0 }, { 1, 1 });
    grey->SetSizeDelta({ -4, 0 });
    segment->iconYellow = yellow->Owner()->GetComponent<engine::Image>();
    segment->iconGray = grey->Owner()->GetComponent<engine::Image>();
    segment->textMultiplierYellow = Text(yellow->Owner(), "Text", { 0, 0 }, { 100, 60 }, "", 30, Look::FeltDark);
    segment->textMultiplierGray = Text(grey->Owner(), "Text", { 0, 0 }, { 100, 60 }, "", 30, Look::Cream);
    return root->Owner();
}

}

// ---------------------------------------------------------------- point-gap widgets

PointGapDisplayer* BuildPointGapDisplayer(GameObject* parent, Vector2 position, int width)
{
    // Held until the function returns. The popup and panel builders hold one of their own when
    // they call this function, so scopes nest.
    engine::BuildScope scope;
    // One width serves the segments, the bar, the dividers and the marker track, so the same x
    // means the same place in all four.
    const float w = static_cast<float>(width);
    auto* root = RectTransform::CreateObject("PointGapDisplayer", parent);
    root->Place(Centre, position, { w, 200 });
    auto* displayer = root->Owner()->AddComponent<PointGapDisplayer>();
    displayer->progressBarWidth = width;
    auto* segments = RectTransform::CreateObject("Multipliers", root);
    segments->Place(Centre, { 0, 40 }, { w, 60 });
    auto* layout = segments->Owner()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    // Segments are lined up from the left, the end from which dividers and marker are measured
    // too.
    layout->SetChildAlignment(TextAnchor::MiddleLeft);
    displayer->multiplierContainer = segments->Owner();
    // A function stands in for a prefab: it is stored here, not called, and builds a segment under
    // the parent it is given.
    displayer->multiplierPrefab = BuildSegment;
    displayer->progressBar = WidgetKit::Bar("Fill", root->Owner(), Centre, { 0, -10 }, { w, 22 });
    displayer->progressBar->showText = false;
    auto* dividers = RectTransform::CreateObject("Dividers", root);
    dividers->Place(Centre, { 0, -48 }, { w, 60 });
    displayer->dividerContainer = dividers->Owner();
    displayer->pointGapDividerPrefab = BuildDivider;
    auto* track = RectTransform::CreateObject("MarkerTrack", root);
    // Has no height because it serves just as a horizontal axis for the marker.
    track->Place(Centre, { 0, 100 }, { w, 0 });
    // Anchored to the track's left end: x = 0 is the start of the bar, and on a width of 700 the
    // middle is at x = 350.
    auto* marker = Framed("Marker", track->Owner(), { 0, 0.5f }, { 0, 0 }, { 84, 48 }, Look::Cream, Look::Gold, 3);
    displayer->currentPointGapTransform = marker;
    displayer->textCurrentPointGap = Text(marker->Owner(), "Gap", { 0, 0 }, { 84, 48 }, "0", 30, Look::FeltDark);
    return displayer;
}

PointGapModalAnimation* BuildPointGapModal(GameObject* parent)
{
    engine::BuildScope scope;
    auto* root = RectTransform::CreateObject("PointGapModal", parent);
    root->Stretch();
    F::FadeGroup(root->Owner());
    // The shade spans the whole panel and lies above the buttons, so it must not catch the clicks
    // meant for them.
    F::Backdrop(root->Owner(), Look::Shade)->SetRaycastTarget(false);
    auto* modal = root->Owner()->AddComponent<PointGapModalAnimation>();
    auto* badge = Framed("Badge", root->Owner(), Centre, { 0, 0 }, { 360, 240 }, Look::Gold, Look::Cream, 6);
    // The whole badge, so that caption and number move as one when this transform is animated.
    modal->multiplierGroup = badge;
    Text(badge->Owner(), "Caption", { 0, 70 }, { 340, 40 }, "STAKE MULTIPLIED", 30, Look::FeltDark);
    modal->textPointGapMultiplier = Text(badge->Owner(), "Multiplier", { 0, -20 }, { 340, 130 }, "1x", 120, Look::FeltDark);
    return modal;
}

PointGapPopup* BuildPointGapPopup(GameObject* parent)
{
    engine::BuildScope scope;
    auto* root = RectTransform::CreateObject("PointGapPopup", parent);
    root->Stretch();
    F::FadeGroup(root->Owner());
    // Unlike the shade of the point-gap modal, this one keeps the raycast setting that F::Backdrop
    // gives it.
    F::Backdrop(root->Owner(), Look::Shade);
    auto* panel = Framed("Panel", root->Owner(), Centre, { 0, 0 }, { 900, 560 }, Look::Felt, Look::Gold, 5);
    Text(panel->Owner(), "Title", { 0, 220 }, { 800, 60 }, "POINT GAP", 50, Look::Gold);
    auto* about = F::Label("About", panel->Owner(), Centre, { 0, 140 }, { 780, 90 },
        "The bigger the gap between both scores when the match ends, the more the stake is multiplied.", 28,
        TextAnchor::MiddleCenter, Look::Cream);
    about->SetWrap(true);
    auto* popup = root->Owner()->AddComponent<PointGapPopup>();
    // Uses the same builder as the panel; a width of 700 leaves 100 free on either side of the 900
    // frame.
    popup->pointGapDisplayer = BuildPointGapDisplayer(panel->Owner(), { 0, -40 }, 700);
    popup->buttonClose = F::LabelledButton("Close", panel->Owner(), Centre, { 0, -220 }, { 240, 70 }, "CLOSE",
        WidgetFactory::Palette::Accept);
    return popup;
}

// ---------------------------------------------------------------- the panel

PostGame* BuildPostGame(GameObject* parent)
{
    engine::BuildScope scope;
    auto* root = RectTransform::CreateObject("PostGame", parent);
    root->Stretch();
    auto* post = root->Owner()->AddComponent<PostGame>();
    // Sits on the root, so fading it takes in the backdrop and every widget added below.
    post->modalCanvasGroup = F::FadeGroup(root->Owner());
    F::Backdrop(root->Owner(), Look::Shade);
    // The frame is just a background and its pointer is not kept. The widgets are children of the
    // root, so their positions count from the middle of the screen area.
    Framed("Panel", root->Owner(), Centre, { 0, 0 }, { 1500, 1000 }, Look::Felt, Look::Gold, 5);

    auto* avatars = RectTransform::CreateObject("Avatars", root);
    avatars->Place(Centre, { 0, 0 }, { 1000, 10 });
    post->avatarsGroup = avatars;
    // With the group at this height the card centres stand at 250 + 100 = 350, still inside the
    // frame, whose upper edge is at 500.
    post->avatarGroupTopPosition = { 0, 250 };
    post->avatarPlayer = BuildAvatarCard("PlayerCard", avatars->Owner(), -330);
    post->avatarOpponent = BuildAvatarCard("OpponentCard", avatars->Owner(), 330);
    Text(avatars->Owner(), "Versus", { 0, 130 }, { 120, 80 }, "VS", 60, Look::Gold);
    // Captions and win counts are children of the cards and travel with them, although the panel
    // and not the card holds the handles to the counts.
    for (auto* card : { post->avatarPlayer.Get(), post->avatarOpponent.Get() })
        Text(card->Owner(), "WinsCaption", { 40, -24 }, { 70, 26 }, "WINS", 20, Look::Muted, { 0, 1 });
    post->textPlayerWins = Text(post->avatarPlayer->Owner(), "Wins", { 40, -54 }, { 70, 36 }, "0", 34, Look::Gold, { 0, 1 });
    post->textOpponentWins = Text(post->avatarOpponent->Owner(), "Wins", { 40, -54 }, { 70, 36 }, "0", 34, Look::Gold, { 0, 1 });

    // Same x as the cards, so each label stands under its player. As a child of the root it can be
    // moved without the cards.
    post->playerPoints = BuildPointsLabel("PlayerPoints", root->Owner(), { -330, -80 });
    post->opponentPoints = BuildPointsLabel("OpponentPoints", root->Owner(), { 330, -80 });

    auto* gapContainer = RectTransform::CreateObject("PointGap", root);
    gapContainer->Place(Centre, { 0, -260 }, { 700, 220 });
    // The fade group is on a container, so the bar with its marker and dividers can disappear
    // without the displayer taking part.
    post->pointGapDisplayerContainer = F::FadeGroup(gapContainer->Owner());
    post->pointGapDisplayer = BuildPointGapDisplayer(gapContainer->Owner(), { 0, 0 });

    auto* summary = Framed("ScoreSummary", root->Owner(), Centre, { 0, 0 }, { 1100, 70 }, Look::FeltDark, Look::Gold, 2);
    post->scoreSummary = F::FadeGroup(summary->Owner());
    post->textScoreSummary = Text(summary->Owner(), "Text", { 0, 0 }, { 1080, 60 }, "", 32, Look::Cream);

    // The row spans y from -290 to -90 and the point-gap bar's container from -370 to -150. They
    // overlap, so the bar has to be out of sight before the rewards appear.
    post->postGameRewardsView = BuildRewards(root->Owner());
    // The card begins at x = 470 - 130 = 340, while the rewards row ends at -130 + 350 = 220,
    // which leaves 120 between them.
    post->postGameChest = BuildChestCard(root->Owner());

    auto* buttons = RectTransform::CreateObject("Buttons", root);
    buttons->Place(Centre, { 0, -410 }, { 1200, 90 });
    // Switching this object off hides the three buttons at once, whatever their own state.
    post->buttonContainer = buttons->Owner();
    // Buttons of 280 at steps of 330 leave gaps of 50.
    post->buttonRematch = F::LabelledButton("Rematch", buttons->Owner(), Centre, { -330, 0 }, { 280, 84 }, "REMATCH",
        WidgetFactory::Palette::Accept);
    post->buttonNewGame = F::LabelledButton("NewMatch", buttons->Owner(), Centre, { 0, 0 }, { 280, 84 }, "NEW MATCH",
        { 0.16f, 0.4f, 0.66f, 1 });
    post->buttonLeave = F::LabelledButton("Leave", buttons->Owner(), Centre, { 330, 0 }, { 280, 84 }, "LEAVE",
        WidgetFactory::Palette::Decline);
    // Sits in the narrow strip above the buttons; a larger height would run into them.
    post->textStatus = Text(root->Owner(), "Status", { 0, -340 }, { 800, 50 }, "", 36, Look::Gold);
    // Built last so that its shade and badge are drawn over the rest of the panel.
    post->pointGapModalAnimation = BuildPointGapModal(root->Owner());
    // The finished panel starts switched off and has to be activated before it can be seen.
    root->Owner()->SetActive(false);
    return post;
}

}
