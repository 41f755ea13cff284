/*
 * Builds the lobby page in code: a tree of panels, labels and buttons under one root, with the
 * components that drive them. BuildLobbyView is the entry point; it calls the section builders in
 * turn and keeps the components they return in LobbyView's fields. A builder creates its objects,
 * adds the controlling component and hands it raw pointers to the parts it drives, and runs no
 * lobby logic itself. Creation order matters throughout, because later siblings are drawn over
 * earlier ones, and some steps find objects by name that an earlier step made.
 */
#include "lobby/LobbyScreen.h"

#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListScroller.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "lobby/LobbyChests.h"
#include "lobby/LobbyFeatureButtons.h"
#include "lobby/LobbyFeatureStates.h"
#include "lobby/LobbyHeader.h"
#include "lobby/LobbyLeagueButton.h"
#include "lobby/LobbyMatchMaking.h"
#include "lobby/LobbyTableList.h"
#include "lobby/LobbyTemplateSelector.h"
#include "lobby/LobbyView.h"
#include "lobby/LobbyVipBar.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/LobbyXpBar.h"
#include "lobby/SaloonTabs.h"
#include "foundation/SoundClips.h"
#include "ui/CountdownText.h"
#include "ui/BadgeNotification.h"
#include "ui/FacebookImageLoader.h"
#include "ui/PiggyHammerAnimation.h"
#include "ui/StreakIcon.h"
#include "ui/ViewButton.h"
#include "ui/WidgetKit.h"

namespace qb {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using W = LobbyWidgets;
using P = LobbyPalette;

namespace {

// Anchors are fractions of the parent with y growing upwards, so offsets from Top are negative to
// go down, while those from a bottom anchor are positive.
constexpr Vector2 Top { 0.5f, 1 };
constexpr Vector2 Centre { 0.5f, 0.5f };
// The music stays under the game's sounds.
constexpr float MusicVolume = 0.3f;

// The text is passed twice, as the object's name and as what it shows, so rewording a caption also
// renames its object for anything that looks it up by name.
engine::Text* Caption(GameObject* parent, const std::string& text, Vector2 anchor, Vector2 position, Vector2 size,
    float fontSize, Color colour = P::Cream, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter)
{
    return W::Label(text, parent, anchor, position, size, text, fontSize, colour, alignment);
}

// ---------------------------------------------------------------- header

// Gold sparkles around a button, drawn behind it.
GameObject* Sparkles(GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size)
{
    // Twelve more than the button both ways leaves a rim of 6 on each side: the 140 by 76 rewards
    // button gets a 152 by 88 halo.
    auto* sparkles = W::Rect("Sparkles", parent, anchor, position, { size.x + 12, size.y + 12 });
    // The halo reaches past the button, so it must not take raycasts or its rim would catch taps
    // meant for what lies around it.
    W::Fill(sparkles, { 1, 0.86f, 0.35f, 0.35f })->SetRaycastTarget(false);
    // Small diamonds scattered over the halo's rim.
    const Vector2 spots[] { { 0.08f, 0.1f }, { 0.3f, 1 }, { 0.62f, 0 }, { 0.9f, 0.95f }, { 0, 0.7f }, { 1, 0.3f } };
    // The spots are anchors within the halo and the offset is zero, so they follow its size: on a
    // 152 wide halo, { 0.3, 1 } puts a spark 45.6 from the left on the top edge.
    for (const auto& spot : spots) {
        auto* spark = W::Rect("Spark", sparkles->Owner(), spot, { 0, 0 }, { 10, 10 });
        spark->SetLocalEulerAngles({ 0, 0, 45 });
        W::Fill(spark, P::Cream)->SetRaycastTarget(false);
    }
    // The sparks are children of the halo, so switching this one object shows or hides the whole
    // effect.
    return sparkles->Owner();
}

// The reward centre, where keys are spent on vaults: the keys held once a vault is in reach.
void BuildRewardCenterButton(GameObject* bar)
{
    const Vector2 anchor { 1, 0.5f };
    const Vector2 position { -270, 0 };
    const Vector2 size { 140, 76 };
    // Built before the button so that, as the earlier sibling, it is drawn behind it; swapping the
    // two calls would lay the halo over the caption.
    auto* sparkles = Sparkles(bar, anchor, position, size);
    auto* button = W::Button("Rewards", bar, anchor, position, size, "REWARDS", P::Gem, 22)->Owner();
    button->AddComponent<ViewButton>()->viewKey = ViewKey::RewardCenter;
    auto* rewards = button->AddComponent<LobbyRewardCenterButton>();
    rewards->particles = sparkles;
    rewards->badge = WidgetKit::Badge(button, NotificationType::Count, 30);
}

LobbyHeader* BuildHeader(GameObject* root)
{
    auto* bar = RectTransform::CreateObject("Header", root);
    // The anchors span the parent's top edge, so the bar follows its width and the size delta of 0
    // adds nothing. With the pivot at the top as well, the 110 of height hangs down from the edge.
    bar->SetAnchors({ 0, 1 }, { 1, 1 });
    bar->SetPivot({ 0.5f, 1 });
    bar->SetSizeDelta({ 0, 110 });
    W::Fill(bar, P::Wood);
    auto* rim = RectTransform::CreateObject("Rim", bar);
    rim->SetAnchors({ 0, 0 }, { 1, 0 });
    rim->SetSizeDelta({ 0, 4 });
    W::Fill(rim, P::Gold)->SetRaycastTarget(false);
    auto* header = bar->Owner()->AddComponent<LobbyHeader>();

    auto* avatar = W::FramedPanel("Profile", bar->Owner(), { 0, 0.5f }, { 66, 0 }, { 84, 84 }, P::WoodLight, P::Gold, 3);
    // The same Button serves both LobbyHeader and the LobbyProfileButton added below; a second one
    // on this object would split the taps between them.
    header->buttonProfile = avatar->Owner()->AddComponent<engine::Button>();
    header->textInitial = W::Label("Initial", avatar->Owner(), Centre, { 0, 0 }, { 84, 84 }, "", 44, P::Gold);
    auto* picture = W::Rect("Picture", avatar->Owner(), Centre, { 0, 0 }, { 78, 78 });
    // The picture lies over the initial but starts with an alpha of 0, so the player's initial
    // shows through until the image is given a visible colour.
    W::Fill(picture, { 1, 1, 1, 0 })->SetRaycastTarget(false);
    header->imageAvatar = picture->Owner()->AddComponent<FacebookImageLoader>();
    auto* profile = avatar->Owner()->AddComponent<LobbyProfileButton>();
    profile->button = header->buttonProfile;
    profile->linkWarning = WidgetKit::Badge(avatar->Owner(), NotificationType::Exclamation, 30);
    header->textName = W::Label("Name", bar->Owner(), { 0, 0.5f }, { 270, 14 }, { 290, 44 }, "", 32, P::Cream,
        engine::TextAnchor::MiddleLeft);
    header->streakIcon = WidgetKit::Streak("Streak", bar->Owner(), { 0, 0.5f }, { 140, -28 }, 40, "Games won in a row");
    // The header takes the Button that sits on the bar's own object, not on a child, so
    // BuildLobbyXpBar has to keep it there.
    header->xpButton = BuildLobbyXpBar(bar->Owner(), { 0, 0.5f }, { 290, -26 }, { 240, 32 })->Owner()->GetComponent<engine::Button>();

    // An offset of -55 from the top is the middle of the 110 high bar. The chips panel runs from
    // -280 to 20 around the centre and the gems panel from 70 to 310, which leaves a gap of 50;
    // widening either one eats into it.
    auto* chips = W::FramedPanel("Chips", bar->Owner(), Top, { -130, -55 }, { 300, 60 }, P::FeltDark, P::Gold, 2);
    W::Coin("ChipIcon", chips->Owner(), { 0, 0.5f }, { 30, 0 }, 44, P::Gold, "$");
    header->textChips = W::Label("Amount", chips->Owner(), Centre, { 0, 0 }, { 180, 50 }, "", 30, P::Gold);
    header->buttonBuyChips = W::Button("BuyChips", chips->Owner(), { 1, 0.5f }, { -28, 0 }, { 44, 44 }, "+", P::Play, 32);
    auto* gems = W::FramedPanel("Gems", bar->Owner(), Top, { 190, -55 }, { 240, 60 }, P::FeltDark, P::Gem, 2);
    W::Coin("GemIcon", gems->Owner(), { 0, 0.5f }, { 30, 0 }, 40, P::Gem, "G");
    header->textGems = W::Label("Amount", gems->Owner(), Centre, { -4, 0 }, { 130, 50 }, "", 30, P::Cream);
    header->buttonBuyGems = W::Button("BuyGems", gems->Owner(), { 1, 0.5f }, { -28, 0 }, { 44, 44 }, "+", P::Play, 32);

    // The right-hand group is laid out by hand from the edge inwards: settings covers -98 to -22,
    // the inbox -186 to -110 and the rewards button -340 to -200, so a change to one width means
    // moving its neighbours.
    header->buttonSettings = W::Button("Settings", bar->Owner(), { 1, 0.5f }, { -60, 0 }, { 76, 76 }, "SET", P::WoodLight, 22);
    header->buttonInbox = W::Button("Inbox", bar->Owner(), { 1, 0.5f }, { -148, 0 }, { 76, 76 }, "MAIL", P::WoodLight, 22);
    header->buttonInbox->Owner()->AddComponent<LobbyInboxButton>()->badge =
        WidgetKit::Badge(header->buttonInbox->Owner(), NotificationType::Count, 30);
    BuildRewardCenterButton(bar->Owner());
    return header;
}

// ---------------------------------------------------------------- side columns and footer

// The strip at the foot of a feature tile that carries its state.
RectTransform* TileStrip(const char* name, GameObject* tile, Color colour)
{
    // Centred 24 above the tile's foot and 32 high, the strip covers 8 to 40 from the bottom. It
    // takes no raycasts, so a tap on it goes to the tile beneath.
    auto* strip = W::Rect(name, tile, { 0.5f, 0 }, { 0, 24 }, { 116, 32 });
    W::Fill(strip, colour)->SetRaycastTarget(false);
    return strip;
}

// A padlock drawn in the gold of the lobby's brass: shackle over a body with a keyhole.
void Padlock(GameObject* parent, Vector2 position)
{
    // In a box 22 high the shackle covers 11 to 23 and the body -0.5 to 12.5. They overlap by 1.5,
    // and the body, built later, hides the shackle's foot so that the two read as one piece.
    auto* lock = W::Rect("Padlock", parent, { 0.5f, 0.5f }, position, { 18, 22 });
    auto* shackle = W::FramedPanel("Shackle", lock->Owner(), { 0.5f, 1 }, { 0, -5 }, { 12, 12 }, P::FeltDark, P::Gold, 3);
    shackle->Owner()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    W::Fill(W::Rect("Body", lock->Owner(), { 0.5f, 0 }, { 0, 6 }, { 18, 13 }), P::Gold)->SetRaycastTarget(false);
    W::Fill(W::Rect("Keyhole", lock->Owner(), { 0.5f, 0 }, { 0, 6 }, { 3, 6 }), P::Ink)->SetRaycastTarget(false);
}

// The wheel's tile counts the tables played while the free wheel is locked, then shows
// the time to the next free spin, or the claim strip once one is there.
void BuildLuckyWheelTile(RectTransform* tile)
{
    auto* wheel = tile->Owner()->AddComponent<LobbyLuckyWheelButton>();
    wheel->button = tile->Owner()->AddComponent<engine::Button>();
    // The hands count and the countdown are both children of this strip, and the claim strip below
    // lies on the same spot. The looks overlap, so the component is given a separate handle for
    // each of them to switch.
    auto* counter = TileStrip("Counter", tile->Owner(), P::FeltDark);
    wheel->counterBackground = counter->Owner();
    auto* hands = W::Label("Hands", counter->Owner(), Centre, { 10, 0 }, { 90, 32 }, "", 20, P::Cream);
    // As a child of the count the padlock comes and goes with it. It sits at 10 - 44 = -34 from
    // the strip's centre, well inside the strip's half width of 58.
    Padlock(hands->Owner(), { -44, 0 });
    wheel->textHandsCounter = hands;
    auto* timer = W::Label("Countdown", counter->Owner(), Centre, { 0, 0 }, { 112, 32 }, "", 20, P::Gold);
    wheel->countdown = timer->Owner()->AddComponent<CountdownText>();
    auto* claim = TileStrip("Claim", tile->Owner(), P::Play);
    W::Label("Caption", claim->Owner(), Centre, { 0, 0 }, { 112, 32 }, "FREE SPIN", 20, P::Cream);
    wheel->claimButton = claim->Owner();
    // Beside the tile, towards the middle of the room.
    auto* popup = W::FramedPanel("Locked Popup", tile->Owner(), Centre, { 225, 0 }, { 290, 76 }, P::Ink, P::Gold, 3);
    popup->Owner()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    // The popup is hidden by its alpha and stays in the tree, so the group must also let raycasts
    // through; otherwise the invisible panel could swallow taps on whatever lies beside the tile.
    wheel->lockedPopup = popup->Owner()->AddComponent<engine::CanvasGroup>();
    wheel->lockedPopup->SetBlocksRaycasts(false);
    wheel->lockedPopup->SetAlpha(0);
    wheel->textLockedPopup = W::Label("Text", popup->Owner(), Centre, { 0, 0 }, { 270, 66 }, "", 24, P::Cream);
    // The 270 wide label has room for more than one line, and wrapping keeps a long message inside
    // the frame.
    wheel->textLockedPopup->SetWrap(true);
}

// The piggy's tile: a badge while it can be broken, and the hammer at it once it is full.
void AddPiggyBankState(RectTransform* tile)
{
    auto* piggy = tile->Owner()->AddComponent<LobbyPiggyBankButton>();
    piggy->badge = WidgetKit::Badge(tile->Owner(), NotificationType::Count, 38);
    // In the tile's lower corner, under its title, pivoted at the grip so that the swing
    // ends with the head down.
    auto* hammer = W::Rect("Hammer", tile->Owner(), { 0, 0 }, { 24, 8 }, { 30, 40 });
    // The position { 24, 8 } now places the grip, not the hammer's middle, and a rotation turns
    // about that point.
    hammer->SetPivot({ 0.5f, 0 });
    // The handle runs from the grip up to 34 and the head covers 26 to 40, so the head, built
    // later, hides the top 8 of the handle.
    W::Fill(W::Rect("Handle", hammer->Owner(), { 0.5f, 0 }, { 0, 17 }, { 6, 34 }), P::Wood)->SetRaycastTarget(false);
    W::Fill(W::Rect("Head", hammer->Owner(), { 0.5f, 1 }, { 0, -7 }, { 30, 14 }), P::Muted)->SetRaycastTarget(false);
    W::Fill(W::Rect("Band", hammer->Owner(), { 0.5f, 1 }, { 0, -7 }, { 5, 14 }), P::Gold)->SetRaycastTarget(false);
    hammer->Owner()->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
    hammer->Owner()->AddComponent<PiggyHammerAnimation>();
    piggy->hammer = hammer->Owner();
}

// The daily bonus's strip: "READY" or the time to the next reward.
void AddDailyBonusState(RectTransform* tile)
{
    auto* strip = TileStrip("Countdown", tile->Owner(), P::FeltDark);
    auto* timer = W::Label("Text", strip->Owner(), Centre, { 0, 0 }, { 112, 32 }, "", 20, P::Gold);
    // The countdown component sits on the label's own object, while the state component goes on
    // the tile, beside its LobbyFeatureButton.
    tile->Owner()->AddComponent<LobbyDailyBonusButton>()->countdown = timer->Owner()->AddComponent<CountdownText>();
}

// The VIP tile: the progress through the level under the title, and the player's tier in
// Roman figures on the strip.
void AddVipState(RectTransform* tile)
{
    // Looks up the label that BuildFeatureColumn names "Title", so the tile must have its title by
    // now. It moves from 16 up to 26 to make room for the level bar; without a label of that name
    // the step is skipped and the rest is still built.
    if (auto* title = tile->Owner()->Find("Title"))
        RectTransform::Of(title)->SetAnchoredPosition({ 0, 26 });
    BuildLobbyVipBar(tile->Owner(), { 0.5f, 0 }, { 0, 58 }, { 104, 20 });
    auto* strip = TileStrip("Tier", tile->Owner(), P::FeltDark);
    W::Label("Caption", strip->Owner(), Centre, { -22, 0 }, { 60, 32 }, "TIER", 16, P::Muted);
    tile->Owner()->AddComponent<LobbyVipButton>()->textTier =
        W::Label("Text", strip->Owner(), Centre, { 26, 0 }, { 50, 32 }, "", 22, P::Gold);
}

// The quests' tile: "NEW" for unseen challenges, and a glow around it while a reward waits.
void AddQuestsState(RectTransform* tile)
{
    auto* quests = tile->Owner()->AddComponent<LobbyQuestsButton>();
    // The glow is 22 larger than the 130 by 124 tile both ways, so 11 of it shows on each side.
    auto* glow = W::Rect("Reward Glow", tile->Owner(), Centre, { 0, 0 }, { 152, 146 });
    W::Fill(glow, { 1, 0.86f, 0.35f, 0.6f })->SetRaycastTarget(false);
    // The title and the locked strip already exist at this point, so the glow would be drawn over
    // them; as first sibling it goes behind the tile's other children.
    glow->Owner()->SetAsFirstSibling();
    quests->rewardGlow = glow->Owner();
    quests->badge = WidgetKit::Badge(tile->Owner(), NotificationType::New, 30);
    // Wide enough for its word.
    RectTransform::Of(quests->badge->Owner())->SetSizeDelta({ 54, 30 });
}

// Adds the component and parts that show one feature's own state, on top of the common
// LobbyFeatureButton. A key with no case here gets a plain tile. The wheel does not come through
// here, because BuildFeatureColumn builds its tile separately.
void AddFeatureState(RectTransform* tile, ViewKey key)
{
    // A lambda, so that a badge is created just in the cases that call it; the other cases would
    // otherwise be left with a stray badge object.
    auto badge = [tile] { return WidgetKit::Badge(tile->Owner(), NotificationType::Count, 38); };
    switch (key) {
    case ViewKey::DailyBonus: AddDailyBonusState(tile); break;
    case ViewKey::WatchAndEarn: tile->Owner()->AddComponent<LobbyRewardedAdButton>()->badge = badge(); break;
    case ViewKey::PiggyBank: AddPiggyBankState(tile); break;
    case ViewKey::Friends: tile->Owner()->AddComponent<LobbyFriendsButton>()->badge = badge(); break;
    case ViewKey::Challenges: AddQuestsState(tile); break;
    case ViewKey::Vip: AddVipState(tile); break;
    default: break;
    }
}

// Stacks feature tiles downwards along one side of the screen, in the order of the list. anchorX
// picks the side, 0 for left and 1 for right, and x is the offset from it, so it is negative on
// the right.
void BuildFeatureColumn(GameObject* root, float anchorX, float x,
    const std::vector<std::pair<const char*, ViewKey>>& features)
{
    // Tiles are 124 high and step by 140, which leaves gaps of 16. Four tiles land at 210, 70, -70
    // and -210, evenly about the middle of the screen; a fifth would go to -350 and unbalance the
    // column.
    float y = 210;
    for (const auto& [title, key] : features) {
        auto* tile = W::FramedPanel(title, root, { anchorX, 0.5f }, { x, y }, { 130, 124 }, P::WoodLight, P::Gold, 3);
        // The wheel has its own component and Button, so it gets neither a LobbyFeatureButton nor
        // the "SOON" strip. This branch leaves the loop body early and therefore has to step y
        // itself, or the next tile would land on top of it.
        if (key == ViewKey::LuckyWheel) {
            W::Label("Title", tile->Owner(), Centre, { 0, 16 }, { 124, 60 }, title, 22)->SetWrap(true);
            BuildLuckyWheelTile(tile);
            y -= 140;
            continue;
        }
        auto* feature = tile->Owner()->AddComponent<LobbyFeatureButton>();
        feature->target = key;
        feature->button = tile->Owner()->AddComponent<engine::Button>();
        feature->textTitle = W::Label("Title", tile->Owner(), Centre, { 0, 16 }, { 124, 60 }, title, 22);
        feature->textTitle->SetWrap(true);
        auto* locked = W::Rect("Locked", tile->Owner(), { 0.5f, 0 }, { 0, 24 }, { 110, 30 });
        W::Fill(locked, P::Locked)->SetRaycastTarget(false);
        W::Label("Soon", locked->Owner(), Centre, { 0, 0 }, { 110, 30 }, "SOON", 18, P::Muted);
        feature->lockedLook = locked->Owner();
        // Runs after the title and the locked strip are in place: the VIP state looks the title up
        // by name, and the quests' glow is moved behind what is already there.
        AddFeatureState(tile, key);
        y -= 140;
    }
}

// The league's tile of the right column: the division's badge above its title.
void BuildLeagueTile(GameObject* root, Vector2 anchor, Vector2 position)
{
    auto* tile = W::FramedPanel("League", root, anchor, position, { 130, 124 }, P::WoodLight, P::Gold, 3);
    auto* league = tile->Owner()->AddComponent<LobbyLeagueButton>();
    league->button = tile->Owner()->AddComponent<engine::Button>();
    // An empty square left for the division's badge; nothing is drawn into it here.
    league->badgeSlot = W::Rect("Badge", tile->Owner(), Centre, { 0, 14 }, { 76, 76 })->Owner();
    W::Label("Title", tile->Owner(), { 0.5f, 0 }, { 0, 18 }, { 124, 30 }, "League", 22)->SetRaycastTarget(false);
}

// Places the lottery button in the bottom left corner and the save button in the bottom right.
// Both are centred 95 above the edge, level with the chest row between them.
void BuildFooter(GameObject* root)
{
    auto* footer = W::Rect("Footer", root, { 0, 0 }, { 90, 95 }, { 130, 100 });
    auto* lobbyFooter = footer->Owner()->AddComponent<LobbyFooter>();
    lobbyFooter->buttonLottery = W::Button("Lottery", footer->Owner(), Centre, { 0, 0 }, { 130, 100 }, "LOTTERY", P::Red, 22);
    auto* save = W::Rect("SaveProgress", root, { 1, 0 }, { -120, 95 }, { 200, 80 });
    auto* saveProgress = save->Owner()->AddComponent<SaveProgressButton>();
    saveProgress->button = W::Button("Save", save->Owner(), Centre, { 0, 0 }, { 200, 80 }, "SAVE PROGRESS", P::Gem, 20);
}

// Builds the row of chest slots and the unlocker that goes with them. A slot is built with the
// parts for every state at once, locked, counting down, ready and empty, and LobbyChestItem
// receives a pointer to each.
LobbyChestHolder* BuildChestSlots(GameObject* root)
{
    auto* row = W::Rect("Chests", root, { 0.5f, 0 }, { 0, 95 }, { 880, 130 });
    auto* holder = row->Owner()->AddComponent<LobbyChestHolder>();
    for (size_t i = 0; i < LobbyChestHolder::SlotCount; ++i) {
        // The 1.5 centres exactly four slots, at -330, -110, 110 and 330; with 200 wide frames
        // that leaves gaps of 20 and fits the 880 wide row. Another SlotCount would need a new
        // middle, (count - 1) / 2, and a new row width.
        auto* slot = W::FramedPanel("ChestSlot" + std::to_string(i), row->Owner(), Centre,
            { (float(i) - 1.5f) * 220, 0 }, { 200, 120 }, P::FeltDark, P::WoodLight, 3);
        auto* item = slot->Owner()->AddComponent<LobbyChestItem>();
        item->buttonClick = slot->Owner()->AddComponent<engine::Button>();
        auto* glow = W::Rect("Ready Glow", slot->Owner(), Centre, { 0, 14 }, { 120, 88 });
        W::Fill(glow, { 1, 0.85f, 0.35f, 0.45f })->SetRaycastTarget(false);
        item->chestReadyGlow = glow->Owner();
        auto* picture = W::FramedPanel("Chest", slot->Owner(), Centre, { 0, 14 }, { 90, 64 }, P::WoodLight, P::Gold, 4);
        item->chest = picture->Owner();
        item->chestImage = picture->Owner()->GetComponent<engine::Image>();
        item->textLocked = W::Label("Locked", slot->Owner(), { 0.5f, 0 }, { 0, 16 }, { 190, 28 }, "", 22, P::Cream);
        auto* countdown = W::Label("Countdown", slot->Owner(), { 0.5f, 0 }, { 0, 16 }, { 190, 28 }, "", 22, P::Gold);
        // The container and the countdown share one object, so hiding the container also hides the
        // text. It has the same place as the "Locked" label, so the two are not meant to show
        // together.
        item->countdownContainer = countdown->Owner();
        item->textCountdown = countdown->Owner()->AddComponent<CountdownText>();
        auto* open = W::Rect("Open", slot->Owner(), { 0.5f, 0 }, { 0, 18 }, { 120, 30 });
        W::Fill(open, P::Play)->SetRaycastTarget(false);
        W::Label("Caption", open->Owner(), Centre, { 0, 0 }, { 120, 30 }, "OPEN", 20, P::Cream);
        item->buttonOpen = open->Owner();
        item->textEmpty = W::Label("Empty", slot->Owner(), Centre, { 0, 0 }, { 190, 40 }, "Empty slot", 22, P::Muted);
        // The items are appended in slot order, so an index into chestItems is also the number in
        // the slot's name.
        holder->chestItems.emplace_back(item);
    }
    // The unlocker hangs from the root, not from the row, so its layout is not tied to the row's
    // 880 by 130 area.
    holder->unlocker = BuildChestUnlocker(root);
    return holder;
}

// ---------------------------------------------------------------- tabs, targets and cards

LobbySaloonTabController* BuildSaloonTabs(GameObject* root)
{
    auto* area = W::Rect("Saloons", root, Top, { 0, -560 }, { 1090, 820 });
    auto* tabs = area->Owner()->AddComponent<LobbySaloonTabController>();
    auto* board = W::FramedPanel("Board", area->Owner(), Top, { 0, -420 }, { 1090, 600 }, P::FeltDark, P::WoodLight, 6);
    // FramedPanel's fill is a child named "Inner", and this is the image the tabs control, not the
    // border. The result is used unchecked, so the child's name must stay in step with the lookup.
    tabs->tabContainerBackground = board->Owner()->Find("Inner")->GetComponent<engine::Image>();
    // The loop variable is the saloon id itself and picks the colour too, so it starts at 1. The
    // tabs stand at -393, -131, 131 and 393; at 250 wide they are 12 apart and end at 518, inside
    // the area's half width of 545.
    for (int id = 1; id <= 4; ++id) {
        auto* holder = W::Rect("Tab" + std::to_string(id), area->Owner(), Top, { (float(id) - 2.5f) * 262, -68 }, { 250, 66 });
        auto* tab = holder->Owner()->AddComponent<LobbySaloonTabButton>();
        tab->SetSaloonId(id);
        // The selected and normal looks are two whole buttons on the same spot, both without a
        // caption. The name is built after them, so one label lies over whichever is showing.
        tab->buttonSelected = W::Button("Selected", holder->Owner(), Centre, { 0, 0 }, { 250, 66 }, "", P::SaloonColour(id), 1);
        tab->buttonNormal = W::Button("Normal", holder->Owner(), Centre, { 0, 0 }, { 250, 66 }, "", P::FeltDark, 1);
        tab->textSaloonName = W::Label("Name", holder->Owner(), Centre, { 0, 0 }, { 240, 60 }, "", 26);
        tabs->tabButtons.emplace_back(tab);
    }
    auto* targets = W::Rect("TargetScores", board->Owner(), Top, { 0, -50 }, { 800, 60 });
    targets->Owner()->AddComponent<TargetScoreController>();
    W::Label("TargetCaption", board->Owner(), { 0, 1 }, { 110, -50 }, { 180, 40 }, "PLAY TO", 22, P::Muted);
    tabs->templatesContainer = W::Rect("Templates", board->Owner(), Top, { 0, -300 }, { 1060, 340 })->Owner();
    return tabs;
}

// ---------------------------------------------------------------- matchmaking

LobbyMatchMakingAvatar* BuildMatchAvatar(const std::string& name, GameObject* parent, float x)
{
    // One player's side of the match panel, with x as the offset from the panel's centre. The
    // layers of the picture go from back to front: two question mark strips, the initial, then the
    // profile image.
    auto* slot = W::FramedPanel(name, parent, Centre, { x, 40 }, { 260, 290 }, P::FeltDark, P::Gold, 3);
    auto* avatar = slot->Owner()->AddComponent<LobbyMatchMakingAvatar>();
    auto* picture = W::FramedPanel("Picture", slot->Owner(), Top, { 0, -110 }, { 180, 180 }, P::WoodLight, P::Gold, 3);
    // Clips the strips to the frame, so that a strip moved out of the picture disappears at its
    // edge.
    picture->Owner()->AddComponent<engine::RectMask2D>();
    // Matches the picture's side of 180. A 170 strip moved that far begins at 180 - 85 = 95 from
    // the centre, past the frame's edge at 90, so it is wholly out of sight; resize the picture
    // and this has to change with it.
    avatar->stripTravel = 180;
    for (int i = 1; i <= 2; ++i) {
        auto* strip = W::Rect("Strip" + std::to_string(i), picture->Owner(), Centre, { 0, 0 }, { 170, 170 });
        W::Fill(strip, i == 1 ? P::FeltLight : P::Felt)->SetRaycastTarget(false);
        W::Label("Mark", strip->Owner(), Centre, { 0, 0 }, { 170, 170 }, "?", 90, P::Gold);
        (i == 1 ? avatar->strip1 : avatar->strip2) = strip;
    }
    avatar->textInitial = W::Label("Initial", picture->Owner(), Centre, { 0, 0 }, { 180, 180 }, "", 96, P::Gold);
    auto* image = W::Rect("Image", picture->Owner(), Centre, { 0, 0 }, { 170, 170 });
    // Fully transparent at first, so the strips and the initial below stay visible until the image
    // gets a colour.
    avatar->profileImage = W::Fill(image, { 1, 1, 1, 0 });
    avatar->profileImage->SetRaycastTarget(false);
    image->Owner()->AddComponent<FacebookImageLoader>();
    avatar->textName = W::Label("Name", slot->Owner(), { 0.5f, 0 }, { 0, 66 }, { 250, 40 }, "", 28);
    avatar->textChips = W::Label("Chips", slot->Owner(), { 0.5f, 0 }, { 0, 28 }, { 250, 34 }, "", 24, P::Gold);
    auto* ready = W::FramedPanel("Ready", slot->Owner(), { 1, 1 }, { -30, -30 }, { 96, 96 }, P::Play, P::Cream, 4);
    W::Label("Tick", ready->Owner(), Centre, { 0, 0 }, { 96, 96 }, "OK", 40);
    avatar->iconReady = ready;
    // The tick starts inactive, so a slot opens as not ready.
    ready->Owner()->SetActive(false);
    return avatar;
}

LobbyMatchMaking* BuildMatchMaking(GameObject* root)
{
    auto* overlay = RectTransform::CreateObject("MatchMaking", root);
    overlay->Stretch();
    // Raycasts are left as they are here, unlike on the decorative fills, so the shade can keep
    // taps from the lobby beneath it.
    W::Fill(overlay, P::Shade);
    auto* panel = W::FramedPanel("Panel", overlay->Owner(), Centre, { 0, 0 }, { 940, 680 }, P::Felt, P::Gold, 5);
    auto* match = overlay->Owner()->AddComponent<LobbyMatchMaking>();
    match->textTitle = Caption(panel->Owner(), "FINDING AN OPPONENT", Top, { 0, -50 }, { 800, 50 }, 38, P::Gold);
    // The sentence "cost chips to target points" is made of four labels. Both numbers are aligned
    // right, so they grow to the left and stay next to the word that follows: the cost ends at -20
    // and "chips to" begins at -15.
    match->textCost = W::Label("Cost", panel->Owner(), Top, { -120, -104 }, { 200, 40 }, "", 30, P::Gold, engine::TextAnchor::MiddleRight);
    Caption(panel->Owner(), "chips to", Top, { 40, -106 }, { 110, 36 }, 22, P::Muted)->SetWrap(false);
    match->textTargetPoints = W::Label("Target", panel->Owner(), Top, { 140, -104 }, { 60, 40 }, "", 30, P::Cream,
        engine::TextAnchor::MiddleRight);
    Caption(panel->Owner(), "points", Top, { 212, -106 }, { 80, 36 }, 22, P::Muted)->SetWrap(false);
    match->avatarSelf = BuildMatchAvatar("You", panel->Owner(), -250);
    match->avatarOpponent = BuildMatchAvatar("Opponent", panel->Owner(), 250);
    auto* versus = W::FramedPanel("Versus", panel->Owner(), Centre, { 0, 40 }, { 120, 120 }, P::Red, P::Gold, 5);
    W::Label("VS", versus->Owner(), Centre, { 0, 0 }, { 120, 120 }, "VS", 52, P::Cream);
    match->textGameTip = W::Label("Tip", panel->Owner(), { 0.5f, 0 }, { 0, 150 }, { 860, 70 }, "", 22, P::Cream);
    match->textGameTip->SetWrap(true);
    match->buttonLeave = W::Button("Leave", panel->Owner(), { 0.5f, 0 }, { 0, 70 }, { 260, 70 }, "LEAVE", P::Red, 30);
    // Has the same place and size as the leave button and is built after it, so it covers it while
    // both are active.
    match->buttonReady = W::Button("Ready", panel->Owner(), { 0.5f, 0 }, { 0, 70 }, { 260, 70 }, "READY", P::Play, 30);
    // Sits between the two avatars, whose inner edges are 120 from the centre against its half
    // width of 80, and 30 below the versus badge, which ends at -20.
    auto* starting = W::FramedPanel("Starting", panel->Owner(), Centre, { 0, -100 }, { 160, 100 }, P::FeltDark, P::Gold, 3);
    W::Label("Caption", starting->Owner(), Top, { 0, -16 }, { 160, 24 }, "STARTS IN", 18, P::Muted);
    match->textStarting = W::Label("Count", starting->Owner(), Centre, { 0, -10 }, { 160, 60 }, "10", 52, P::Gold);
    match->startingContainer = starting->Owner();
    return match;
}

// ---------------------------------------------------------------- table list

struct PopupFrame {
    // The full-screen shade and root of the popup. Its CanvasGroup covers everything inside, and
    // the popup's component is added to this object.
    RectTransform* overlay;
    RectTransform* panel;
    // The title bar, with a CanvasGroup of its own so that it can be faded apart from the rest.
    RectTransform* header;
};

// Builds what the two saloon popups have in common: shade, panel and an empty title bar. The
// caller adds its component to the overlay and then passes the frame to BuildSaloonHeader.
PopupFrame BuildPopupFrame(GameObject* root, const std::string& name, Vector2 size)
{
    auto* overlay = RectTransform::CreateObject(name, root);
    overlay->Stretch();
    W::Fill(overlay, P::Shade);
    overlay->Owner()->AddComponent<engine::CanvasGroup>();
    auto* panel = W::FramedPanel("Panel", overlay->Owner(), { 0.5f, 0.5f }, { 0, -40 }, size, P::Felt, P::Gold, 5);
    // Ten narrower than the panel, it leaves 5 at either side, the width of the gold border. At
    // -50 with a height of 90 it covers -5 to -95, so the border shows above it too.
    auto* header = W::Rect("Header", panel->Owner(), Top, { 0, -50 }, { size.x - 10, 90 });
    W::Fill(header, P::Wood);
    header->Owner()->AddComponent<engine::CanvasGroup>();
    return { overlay, panel, header };
}

// The saloon header both saloon popups share: name, stakes, previous, next and close.
template <class Popup>
void BuildSaloonHeader(Popup* popup, const PopupFrame& frame)
{
    // The fields are filled by name, so a Popup type needs members with exactly these names but no
    // common base. The two groups are fetched from the frame, which is why BuildPopupFrame must
    // have added them first.
    popup->canvasGroup = frame.overlay->Owner()->GetComponent<engine::CanvasGroup>();
    popup->header = frame.header;
    popup->headerGroup = frame.header->Owner()->GetComponent<engine::CanvasGroup>();
    popup->textSaloonName = W::Label("SaloonName", frame.header->Owner(), Centre, { 0, 14 }, { 600, 46 }, "", 36, P::Gold);
    popup->textSaloonBets = W::Label("SaloonBets", frame.header->Owner(), Centre, { 0, -24 }, { 600, 30 }, "", 22, P::Cream);
    popup->buttonPrev = W::Button("Prev", frame.header->Owner(), { 0, 0.5f }, { 60, 0 }, { 70, 64 }, "<", P::FeltLight, 40);
    popup->buttonNext = W::Button("Next", frame.header->Owner(), { 1, 0.5f }, { -150, 0 }, { 70, 64 }, ">", P::FeltLight, 40);
    popup->buttonClose = W::Button("Close", frame.header->Owner(), { 1, 0.5f }, { -60, 0 }, { 64, 64 }, "X", P::Red, 34);
}

LobbyTableScrollerPopup* BuildTableList(GameObject* root)
{
    const Vector2 size { 1060, 880 };
    auto frame = BuildPopupFrame(root, "TableList", size);
    auto* popup = frame.overlay->Owner()->AddComponent<LobbyTableScrollerPopup>();
    BuildSaloonHeader(popup, frame);
    // Centred at -98 and 6 high, the line begins at -95, right where the header ends.
    auto* glow = W::Rect("Glow", frame.panel->Owner(), Top, { 0, -98 }, { size.x - 10, 6 });
    popup->scrollerGlow = W::Fill(glow, P::Gold);
    // Listed in the order of saloon ids from 1, so the colour of saloon id is at index id - 1.
    popup->glowsColors = { P::SaloonColour(1), P::SaloonColour(2), P::SaloonColour(3), P::SaloonColour(4) };

    auto* filters = W::Rect("Filters", frame.panel->Owner(), { 0, 1 }, { 0, -140 }, { size.x, 56 });
    // With the pivot on the left, an x of 0 puts the row's left edge on the panel's. A centred
    // pivot would leave half of its 1060 width outside.
    engine::RectTransform::Of(filters->Owner())->SetPivot({ 0, 0.5f });
    auto* all = W::FramedPanel("AllCosts", filters->Owner(), { 0, 0.5f }, { 90, 0 }, { 130, 44 }, P::FeltDark, P::Gold, 2);
    auto* checkbox = all->Owner()->AddComponent<FilterCheckbox>();
    checkbox->button = all->Owner()->AddComponent<engine::Button>();
    auto* tick = W::Rect("Tick", all->Owner(), { 0, 0.5f }, { 24, 0 }, { 22, 22 });
    W::Fill(tick, P::Gold)->SetRaycastTarget(false);
    checkbox->checkedImage = tick->Owner();
    W::Label("Label", all->Owner(), Centre, { 14, 0 }, { 90, 40 }, "ALL", 22);
    popup->tableFilterAll = checkbox;
    // Starts with no width, 15 to the right of the "ALL" box, whose edge is at 90 + 65 = 155.
    popup->filterCostContainer = W::Rect("Costs", filters->Owner(), { 0, 0.5f }, { 170, 0 }, { 0, 56 })->Owner();

    // Measured from the panel's foot, the list covers 7 to 697. The filter row above it begins at
    // 880 - 140 - 28 = 712, so a taller list would soon run under the filters.
    auto* listArea = W::Rect("ListArea", frame.panel->Owner(), { 0.5f, 0 }, { 0, 352 }, { size.x - 30, 690 });
    auto* scroller = listArea->Owner()->AddComponent<LobbyTableScroller>();
    auto* list = RectTransform::CreateObject("List", listArea);
    list->Stretch();
    // The almost invisible image gives the list a surface of its own, so that a drag can also
    // start in the space between rows.
    list->Owner()->AddComponent<engine::Image>()->SetColor({ 0, 0, 0, 0.01f });
    list->Owner()->AddComponent<engine::RectMask2D>();
    list->Owner()->AddComponent<engine::ScrollRect>()->SetHorizontal(false);
    auto* listScroller = list->Owner()->AddComponent<engine::ListScroller>();
    auto* controller = list->Owner()->AddComponent<LobbyTableListScrollerController>();
    // The scroller and its controller share the list's object but are linked by hand;
    // LobbyTableScroller in turn gets the controller and the list's rectangle.
    controller->scroller = listScroller;
    scroller->tableListScrollerController = controller;
    scroller->listView = list;
    auto* summary = W::Rect("Summary", listArea->Owner(), Top, { 0, -60 }, { size.x - 60, 50 });
    scroller->summaryGroup = summary->Owner()->AddComponent<engine::CanvasGroup>();
    scroller->textFilterSummary = W::Label("Text", summary->Owner(), Centre, { 0, 0 }, { size.x - 60, 50 }, "", 24, P::Gold);
    auto* banner = W::Rect("NewTables", listArea->Owner(), { 0.5f, 0 }, { 0, 60 }, { 420, 70 });
    scroller->bannerGroup = banner->Owner()->AddComponent<engine::CanvasGroup>();
    scroller->loadNewTables = W::Button("Load", banner->Owner(), Centre, { 0, 0 }, { 420, 70 }, "NEW TABLES - TAP TO SHOW", P::Play, 24);
    popup->lobbyTableScroller = scroller;

    // Has the same anchor, place and size as the list area and is built after it, so it covers the
    // list, its summary and its banner but leaves the header and the filters in reach. A change to
    // one rectangle belongs in the other as well.
    auto* loading = W::Rect("Loading", frame.panel->Owner(), { 0.5f, 0 }, { 0, 352 }, { size.x - 30, 690 });
    W::Fill(loading, { 0, 0, 0, 0.5f });
    W::Label("Text", loading->Owner(), Centre, { 0, 0 }, { 400, 60 }, "Loading tables...", 30);
    popup->saloonLoadingScreen = loading->Owner()->AddComponent<engine::CanvasGroup>();
    return popup;
}

LobbyTemplateSelectorPopup* BuildTemplateSelector(GameObject* root)
{
    const Vector2 size { 1120, 860 };
    auto frame = BuildPopupFrame(root, "TemplateSelector", size);
    auto* popup = frame.overlay->Owner()->AddComponent<LobbyTemplateSelectorPopup>();
    BuildSaloonHeader(popup, frame);
    // On a panel 860 high the header ends 335 above the centre. The cards reach from 310 down to
    // -410, which leaves 25 under the header and 20 at the foot.
    auto* cards = W::Rect("Cards", frame.panel->Owner(), Centre, { 0, -50 }, { size.x - 40, 720 });
    popup->lobbyTemplateSelector = cards->Owner()->AddComponent<LobbyTemplateSelector>();
    // The same rectangle as the cards, laid over them, so previous, next and close stay uncovered
    // while it shows.
    auto* loading = W::Rect("Loading", frame.panel->Owner(), Centre, { 0, -50 }, { size.x - 40, 720 });
    W::Fill(loading, { 0, 0, 0, 0.5f });
    W::Label("Text", loading->Owner(), Centre, { 0, 0 }, { 400, 60 }, "Loading...", 30);
    popup->saloonLoadingScreen = loading->Owner()->AddComponent<engine::CanvasGroup>();
    return popup;
}

}

LobbyView* BuildLobbyView(GameObject* pageCanvas)
{
    // Lives until the function returns, so its destructor runs after the whole tree has been built
    // and wired.
    engine::BuildScope scope;
    auto* root = RectTransform::CreateObject("Lobby", pageCanvas);
    root->Stretch();
    W::Fill(root, P::Felt);
    auto* glow = W::Rect("Spotlight", root->Owner(), Centre, { 0, -20 }, { 1400, 900 });
    W::Fill(glow, { 1, 1, 1, 0.03f })->SetRaycastTarget(false);

    // The view is added before the sections because its fields collect what the builders return.
    // The side columns, the league tile and the footer return nothing; their components work from
    // their own objects.
    auto* view = root->Owner()->AddComponent<LobbyView>();
    view->SetKey(ViewKey::Lobby);
    view->lobbyHeader = BuildHeader(root->Owner());
    view->saloonTabs = BuildSaloonTabs(root->Owner());
    BuildFeatureColumn(root->Owner(), 0, 90,
        { { "Daily Bonus", ViewKey::DailyBonus }, { "Lucky Wheel", ViewKey::LuckyWheel }, { "Watch & Win", ViewKey::WatchAndEarn },
            { "Piggy Bank", ViewKey::PiggyBank } });
    BuildFeatureColumn(root->Owner(), 1, -90,
        { { "Friends", ViewKey::Friends }, { "Quests", ViewKey::Challenges }, { "VIP", ViewKey::Vip } });
    // The fourth place of the right column, 210 - 3 * 140 = -210, under the three tiles built
    // above and level with the last tile on the left. Adding a feature to that column means moving
    // this tile.
    BuildLeagueTile(root->Owner(), { 1, 0.5f }, { -90, 210 - 3 * 140 });
    view->chestHolder = BuildChestSlots(root->Owner());
    BuildFooter(root->Owner());
    // The popups come after the ordinary sections so that they are drawn over them, and
    // matchmaking comes last so that it also covers the two saloon popups.
    view->lobbyTableScrollerPopup = BuildTableList(root->Owner());
    view->lobbyTemplateSelectorPopup = BuildTemplateSelector(root->Owner());
    view->lobbyMatchMaking = BuildMatchMaking(root->Owner());
    // The music has an object of its own under the root, so it belongs to the lobby's tree and
    // goes where the page goes.
    auto* music = GameObject::Create("Music", root->Owner())->AddComponent<engine::AudioSource>();
    music->SetClip(SoundClips::LobbyMusic());
    music->SetLoop(true);
    music->SetVolume(MusicVolume);
    view->audioSource = music;
    return view;
}

}
