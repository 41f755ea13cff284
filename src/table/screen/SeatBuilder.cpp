/*
 * Assembles a table seat from widgets in code and hands the parts to its Avatar. Build makes the
 * plate and the Avatar component first, then passes both to the helpers, which hang their widgets
 * under the plate and store them in the Avatar's fields. Positions are worked out from the plate's
 * Size, 480 by 150, and the picture's side, so a change to either moves the neighbours too.
 * Several parts that are needed later, such as the badge and the invite button, are made at once
 * and left inactive.
 */
#include "table/screen/SeatBuilder.h"

#include "engine/GameObject.h"
#include "engine/ParticleEmitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "table/screen/Avatar.h"
#include "table/screen/AvatarBarTimer.h"
#include "table/screen/AvatarChipPointAnimator.h"
#include "table/screen/ChatBalloon.h"
#include "ui/FacebookImageLoader.h"
#include "ui/HideInTutorial.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetKit.h"

namespace qb {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;

constexpr Vector2 Centre { 0.5f, 0.5f };
// Side of the square picture. The frame around it is 8 larger, 138, which shows a gold border 4
// wide and leaves 6 free above and below on the 150 high plate.
constexpr float Picture = 130;
constexpr Color Plate { 0.07f, 0.11f, 0.09f, 0.88f };
constexpr Color Gold { 0.98f, 0.82f, 0.35f, 1 };
constexpr Color Dim { 0, 0, 0, 0.55f };
constexpr Color Ready { 0.2f, 0.7f, 0.35f, 1 };
constexpr Color BarTrack { 0.05f, 0.06f, 0.06f, 0.9f };
constexpr Color BalloonColour { 1, 1, 1, 0.97f };
constexpr Color Ink { 0.12f, 0.12f, 0.16f, 1 };
constexpr Color StripColour { 1, 1, 1, 0.12f };
// Enough for the sparks on the turn bar to look alive, far fewer redraws than the frame rate.
constexpr float SparkRedrawsPerSecond = 20;

// Lays a dark cover over an area and returns its group, so that the seat can fade it. Neither the
// image nor the group takes the pointer, so a dimmed area does not swallow presses meant for what
// lies under it.
engine::CanvasGroup* Disabler(const std::string& name, GameObject* parent, Vector2 size)
{
    auto* cover = WidgetFactory::Panel(name, parent, Centre, { 0, 0 }, size, Dim);
    cover->Owner()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto* group = WidgetFactory::FadeGroup(cover->Owner());
    group->SetBlocksRaycasts(false);
    return group;
}

void BuildPicture(Avatar* seat, GameObject* root)
{
    // The frame's centre is at 130 / 2 + 10 = 75 from the plate's left edge, so it spans 6 to 144.
    // The name column and its dimmer are placed to the right of that.
    auto* frame = WidgetFactory::Panel("Picture Frame", root, { 0, 0.5f }, { Picture / 2 + 10, 0 }, { Picture + 8, Picture + 8 }, Gold);
    auto* picture = engine::RectTransform::CreateObject("Picture", frame->Owner());
    picture->Place(Centre, { 0, 0 }, { Picture, Picture });
    picture->Owner()->AddComponent<engine::Image>()->SetColor({ 0.3f, 0.33f, 0.38f, 1 });
    seat->_facebookImageLoader = picture->Owner()->AddComponent<FacebookImageLoader>();
    // The empty seat's waiting strips cross the picture, clipped to it.
    auto* strips = engine::RectTransform::CreateObject("Waiting Strips", picture->Owner());
    strips->Stretch();
    strips->Owner()->AddComponent<engine::RectMask2D>();
    seat->stripContainer = strips->Owner();
    seat->strip1 = WidgetFactory::Panel("Strip 1", strips->Owner(), Centre, { 0, 0 }, { Picture, Picture / 3 }, StripColour);
    // The second strip starts one StripTravel below the first. Whatever part of it lies outside
    // the picture is cut off by the mask on the container.
    seat->strip2 = WidgetFactory::Panel("Strip 2", strips->Owner(), Centre, { 0, -Avatar::StripTravel }, { Picture, Picture / 3 }, StripColour);
    seat->stripContainer->SetActive(false);
    seat->imageDisabler = Disabler("Picture Dimmer", frame->Owner(), { Picture + 8, Picture + 8 });
    // The button hangs on the frame and not in the strips' container, so it is neither clipped by
    // the mask nor hidden when the strips are switched off.
    seat->buttonInvite = WidgetFactory::LabelledButton("Invite", frame->Owner(), Centre, { 0, 0 }, { 120, 50 }, "Invite",
        WidgetFactory::Palette::Accept);
    seat->buttonInvite->Owner()->SetActive(false);
    // Anchored to the frame's lower edge with its centre 4 above it: at 34 high the badge reaches
    // from 13 below the edge to 21 above.
    seat->readyBadge = WidgetFactory::Panel("Ready Badge", frame->Owner(), { 0.5f, 0 }, { 0, 4 }, { 110, 34 }, Ready);
    WidgetFactory::Label("Label", seat->readyBadge->Owner(), Centre, { 0, 0 }, { 110, 34 }, "READY", 24, TextAnchor::MiddleCenter,
        Color::White());
    seat->readyBadge->Owner()->SetActive(false);
    // Takes the same centre as the picture frame but hangs on the root, so an emoji shows over the
    // picture without being clipped by the strips' mask.
    auto* emojis = engine::RectTransform::CreateObject("Emoji Container", root);
    emojis->Place({ 0, 0.5f }, { Picture / 2 + 10, 0 }, { 96, 96 });
    seat->_emojiContainer = emojis->Owner();
}

void BuildNameAndCounts(Avatar* seat, GameObject* root)
{
    constexpr float Left = Picture + 30;
    // The name column starts at 160 and is 480 - 160 - 80 = 240 wide. The 80 left over at the
    // right is for the gift button, which spans 401 to 471.
    constexpr float Width = SeatBuilder::Size.x - Left - 80;
    auto* holder = engine::RectTransform::CreateObject("Name Holder", root);
    holder->Place({ 0, 1 }, { Left + Width / 2, -34 }, { Width, 48 });
    seat->nameHolder = holder->Owner();
    seat->textPlayerName = WidgetFactory::Label("Name", holder->Owner(), Centre, { 0, 0 }, { Width, 48 }, "Empty", 34,
        TextAnchor::MiddleLeft, Color::White());
    // A long name stays on one line instead of breaking into a second one that the 48 high holder
    // has no room for.
    seat->textPlayerName->SetWrap(false);

    // Chips, points and the reduced amount share one rectangle. Each has its own canvas group so
    // that it can be faded separately, and the latter two start at alpha 0, which leaves the chips
    // showing.
    auto* chips = engine::RectTransform::CreateObject("Chips", root);
    chips->Place({ 0, 0 }, { Left + Width / 2, 46 }, { Width, 44 });
    chips->Owner()->AddComponent<engine::CanvasGroup>();
    WidgetFactory::Panel("Chip", chips->Owner(), { 0, 0.5f }, { 16, 0 }, { 30, 30 }, WidgetKit::Palette::Chip);
    // The chip picture ends at 31, so the amount starts at 44 and takes the remaining 196 of the
    // 240. Its centre is therefore at 44 + 98 = 142.
    seat->textChips = WidgetFactory::Label("Amount", chips->Owner(), { 0, 0.5f }, { 44 + (Width - 44) / 2, 0 }, { Width - 44, 44 }, "0",
        30, TextAnchor::MiddleLeft, Gold);

    auto* points = engine::RectTransform::CreateObject("Points", root);
    points->Place({ 0, 0 }, { Left + Width / 2, 46 }, { Width, 44 });
    points->Owner()->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
    seat->textPoints = WidgetFactory::Label("Value", points->Owner(), Centre, { 0, 0 }, { Width, 44 }, "", 32, TextAnchor::MiddleLeft, Gold);

    auto* reduced = engine::RectTransform::CreateObject("Reduced Amount", root);
    reduced->Place({ 0, 0 }, { Left + Width / 2, 46 }, { Width, 44 });
    reduced->Owner()->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
    auto* reducedText = WidgetFactory::Label("Value", reduced->Owner(), Centre, { 0, 0 }, { Width, 44 }, "", 32, TextAnchor::MiddleLeft,
        { 1, 0.42f, 0.36f, 1 });

    // The animator sits on the root because it works on three sibling objects. It gets both the
    // containers and the texts inside them, and textChips is the same label the seat itself holds.
    auto* animator = root->AddComponent<AvatarChipPointAnimator>();
    animator->chipContainer = chips->Owner();
    animator->pointsObject = points->Owner();
    animator->textReducedAmount = reduced->Owner();
    animator->textChips = seat->textChips;
    animator->textReducedChips = reducedText;
    animator->reducedAmountTargetY = 100;
    seat->avatarChipPointAnimator = animator;

    // An empty mark at 220, 46 from the plate's lower left corner. The particle emitter below is
    // put on the same point, so the two must be moved together.
    auto* anchor = engine::RectTransform::CreateObject("Points Anchor", root);
    anchor->Place({ 0, 0 }, { Left + 60, 46 }, { 10, 10 });
    seat->_positionPoints = anchor;
    auto* particles = engine::RectTransform::CreateObject("Points Particles", root);
    particles->Place({ 0, 0 }, { Left + 60, 46 }, { 10, 10 });
    auto* emitter = particles->Owner()->AddComponent<engine::ParticleEmitter>();
    emitter->SetRate(40);
    emitter->SetDuration(-1);
    emitter->SetLifetime(0.6f);
    emitter->SetSpeed(160);
    emitter->SetSize(14, 2);
    // The end colour is the same gold with alpha 0, so the particles fade out without changing
    // their hue.
    emitter->SetColor(Gold, { Gold.r, Gold.g, Gold.b, 0 });
    // Activating the object is enough to start the emitter, which is why the seat is given the
    // object and not the emitter.
    emitter->SetPlayOnEnable(true);
    seat->particlePoints = particles->Owner();

    // The dimmer over the name covers the whole plate beside the picture.
    auto* cover = engine::RectTransform::CreateObject("Name Dimmer Area", root);
    // Starts at 150, just right of the picture frame's edge at 144, and is 480 - 160 + 10 = 330
    // wide, so it ends exactly at the plate's right edge. The dimmer must be given the same size.
    cover->Place({ 0, 0.5f }, { Left - 10 + (SeatBuilder::Size.x - Left + 10) / 2, 0 }, { SeatBuilder::Size.x - Left + 10, SeatBuilder::Size.y });
    seat->nameDisabler = Disabler("Name Dimmer", cover->Owner(), { SeatBuilder::Size.x - Left + 10, SeatBuilder::Size.y });
    // Sits on the upper right corner of the picture frame, 134 from the left and 10 below the
    // plate's top.
    seat->streakIcon = WidgetKit::Streak("Streak", root, { 0, 1 }, { Picture + 4, -10 }, 40, "Win streak");
}

// The canvas group is added first, so it is already on the element when HideInTutorial arrives.
void HiddenInTutorial(GameObject* element)
{
    element->AddComponent<engine::CanvasGroup>();
    element->AddComponent<HideInTutorial>();
}

void BuildGiftPlaces(Avatar* seat, GameObject* root)
{
    seat->buttonGift = WidgetFactory::LabelledButton("Gift Button", root, { 1, 0.5f }, { -44, 0 }, { 70, 70 }, "Gift",
        { 0.72f, 0.3f, 0.55f, 1 });
    // Shown once a player sits down; no gifts in the tutorial.
    HiddenInTutorial(seat->buttonGift->Owner());
    seat->buttonGift->Owner()->SetActive(false);
    // The gift's holder and the press area over it share the gift button's centre, 44 in from the
    // right edge, so a gift appears where the button stood.
    auto* gift = engine::RectTransform::CreateObject("Gift Container", root);
    gift->Place({ 1, 0.5f }, { -44, 0 }, { 80, 80 });
    seat->giftContainer = gift->Owner();
    auto* over = engine::RectTransform::CreateObject("Gift Container Button", root);
    over->Place({ 1, 0.5f }, { -44, 0 }, { 80, 80 });
    // A fully transparent image: it shows nothing but gives the button a surface that the pointer
    // can hit.
    over->Owner()->AddComponent<engine::Image>()->SetColor(Color::Clear());
    seat->buttonGiftContainer = over->Owner()->AddComponent<engine::Button>();
    HiddenInTutorial(over->Owner());
}

void BuildTurnBar(Avatar* seat, GameObject* root, bool isPlayersAvatar)
{
    // The bar lies outside the plate, above the player's own seat and below the opponent's. Its
    // centre is 75 + 18 = 93 from the plate's middle, so the 22 high bar leaves a gap of 7 to the
    // edge.
    const float y = isPlayersAvatar ? SeatBuilder::Size.y / 2 + 18 : -SeatBuilder::Size.y / 2 - 18;
    auto* bar = WidgetFactory::Panel("Turn Bar", root, Centre, { 0, y }, { SeatBuilder::Size.x - 20, 22 }, BarTrack);
    bar->Owner()->AddComponent<engine::CanvasGroup>();
    auto* fill = WidgetFactory::Panel("Fill", bar->Owner(), Centre, { 0, 0 }, { SeatBuilder::Size.x - 26, 16 }, Color::White())
                     ->Owner()
                     ->GetComponent<engine::Image>();
    // A filled image is cut to a share of its width instead of being resized, so the rectangle
    // stays 454 wide however much time is left.
    fill->SetImageType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::FillMethod::Horizontal);
    auto* tip = engine::RectTransform::CreateObject("Tip", bar->Owner());
    tip->Place({ 0, 0.5f }, { 0, 0 }, { 8, 8 });
    auto* particles = tip->Owner()->AddComponent<engine::ParticleEmitter>();
    particles->SetRate(30);
    particles->SetDuration(-1);
    particles->SetLifetime(0.5f);
    particles->SetSpeed(60);
    particles->SetSize(10, 1);
    particles->SetPlayOnEnable(true);
    particles->SetRedrawRate(SparkRedrawsPerSecond);
    auto* extra = WidgetFactory::Label("Extra Time", bar->Owner(), Centre, { 0, 0 }, { 300, 22 }, "EXTRA TIME", 20,
        TextAnchor::MiddleCenter, Color::White());
    auto* timer = bar->Owner()->AddComponent<AvatarBarTimer>();
    timer->fillImage = fill;
    timer->particles = particles;
    // The same width as the fill, 480 - 26 = 454. If one changes the other must too, or the sparks
    // no longer meet the end of the bar.
    timer->particleMaxPosition = SeatBuilder::Size.x - 26;
    timer->textExtraTime = extra;
    extra->Owner()->SetActive(false);
    seat->avatarTimer = timer;
}

void BuildBalloon(Avatar* seat, GameObject* root, bool isPlayersAvatar)
{
    // The centre is 155 from the plate's middle, so the 84 high balloon begins at 113, 9 beyond
    // the turn bar's outer edge at 104.
    const float y = isPlayersAvatar ? SeatBuilder::Size.y / 2 + 80 : -SeatBuilder::Size.y / 2 - 80;
    auto* balloon = WidgetFactory::Panel("Chat Balloon", root, { 0, 0.5f }, { 230, y }, { 400, 84 }, BalloonColour);
    auto* text = WidgetFactory::Label("Message", balloon->Owner(), Centre, { 0, 0 }, { 380, 76 }, "", 30, TextAnchor::MiddleCenter, Ink);
    // A speech bubble only: the opponent's one lies over the stock, whose top card must
    // stay within reach while a line is shown.
    balloon->Owner()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    text->SetRaycastTarget(false);
    auto* chat = balloon->Owner()->AddComponent<ChatBalloon>();
    chat->_textMessage = text;
    seat->chatBalloon = chat;
}

}

Avatar* SeatBuilder::Build(GameObject* parent, bool isPlayersAvatar, Vector2 anchor, Vector2 position)
{
    auto* root = WidgetFactory::Panel(isPlayersAvatar ? "Seat Bottom" : "Seat Top", parent, anchor, position, Size, Plate);
    // The plate is just a background; the pointer passes through it to what lies behind, while the
    // buttons on it have images of their own.
    root->Owner()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    // The Avatar has to exist before the helpers run, since they write straight into its fields.
    auto* seat = root->Owner()->AddComponent<Avatar>();
    seat->isPlayersAvatar = isPlayersAvatar;
    BuildTurnBar(seat, root->Owner(), isPlayersAvatar);
    BuildPicture(seat, root->Owner());
    BuildNameAndCounts(seat, root->Owner());
    BuildGiftPlaces(seat, root->Owner());
    BuildBalloon(seat, root->Owner(), isPlayersAvatar);
    return seat;
}

}
