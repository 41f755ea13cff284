/*
 * Builds the table page's small shortcut buttons from panels, labels, canvas groups and particle
 * emitters, and hands the parts to the widget components that drive them. BuildTableShortcuts is
 * the way in: it puts the challenge tracker and the league button straight under the root, then
 * the right-hand column under two nested objects that carry the hiding rules. The builders only
 * place objects and fill the components' fields; texts left empty here are for those components to
 * write. The result holds plain pointers into the object tree under the root, so they are good
 * only while those objects exist.
 */
#include "table/screen/TableShortcuts.h"

#include "engine/GameObject.h"
#include "engine/ParticleEmitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "progression/LeagueWidgets.h"
#include "table/screen/ChallengeTracker.h"
#include "table/screen/GameStateVisibility.h"
#include "table/screen/PiggyBankButton.h"
#include "table/screen/TableLeagueButton.h"
#include "table/screen/TableTopRightButtons.h"
#include "ui/HideInTutorial.h"
#include "ui/ViewButton.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetKit.h"

namespace qb {

namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using W = WidgetFactory;

// Anchors are fractions of the parent: { 0, 1 } is its top left and { 1, 1 } its top right.
// Offsets count from there with y growing upwards, hence the negative y values below the header.
constexpr Vector2 Centre { 0.5f, 0.5f };
constexpr Color Brass { 0.96f, 0.78f, 0.32f, 1 };
constexpr Color Plate { 0.16f, 0.11f, 0.07f, 0.94f };
constexpr Color Ivory { 0.98f, 0.95f, 0.87f, 1 };
constexpr Color Pink { 0.95f, 0.55f, 0.68f, 1 };
constexpr Color Badge { 0.86f, 0.16f, 0.18f, 1 };
constexpr Color Glow { 1, 0.86f, 0.4f, 0.55f };
constexpr float ButtonSize = 100;
// Objects are placed by their centres, so at x 90 a button 100 wide spans 40 to 140 from the
// page's left edge.
constexpr float LeftColumnX = 90;

engine::CanvasGroup* Group(engine::RectTransform* rect)
{
    auto* group = W::FadeGroup(rect->Owner());
    // These groups lie over or beside the buttons; if they blocked raycasts, a glow or tooltip
    // could swallow a press meant for what is beneath it.
    group->SetBlocksRaycasts(false);
    return group;
}

// A round-cornered plate of brass with a dark face and a caption: the look of the table's
// small buttons.
engine::Button* ShortcutButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position,
    const std::string& caption, Color face)
{
    // The face is 8 smaller than the rim, which leaves 4 units of brass showing on each side. The
    // button component sits on the rim, so the returned button's owner is the whole plate and
    // anything hung under it moves and hides with it.
    auto* rim = W::Panel(name, parent, anchor, position, { ButtonSize, ButtonSize }, Brass);
    auto* button = rim->Owner()->AddComponent<engine::Button>();
    W::Panel("Face", rim->Owner(), Centre, { 0, 0 }, { ButtonSize - 8, ButtonSize - 8 }, face)
        ->Owner()
        ->GetComponent<engine::Image>()
        ->SetRaycastTarget(false);
    // The caption is added even when empty; callers with their own labels pass an empty one.
    auto* label = W::Label("Caption", rim->Owner(), Centre, { 0, 0 }, { ButtonSize - 8, ButtonSize - 8 }, caption, 20,
        TextAnchor::MiddleCenter, Ivory);
    label->SetWrap(true);
    return button;
}

engine::RectTransform* Tooltip(const std::string& name, GameObject* parent, Vector2 position, Vector2 size)
{
    auto* tooltip = W::Panel(name, parent, { 0, 0.5f }, position, size, Plate);
    tooltip->Owner()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    // Centred 3 from the left border and 6 wide, the brass strip covers exactly the tooltip's
    // first 6 units. Texts centred in a tooltip are shifted a few units right to make up for it.
    W::Panel("Edge", tooltip->Owner(), { 0, 0.5f }, { 3, 0 }, { 6, size.y }, Brass);
    return tooltip;
}

// The shortcuts lead away from the table, which the tutorial's hand does not allow.
void HiddenInTutorial(GameObject* element)
{
    // Adds a canvas group without looking for an existing one, so pass an element that has none
    // yet.
    element->AddComponent<engine::CanvasGroup>();
    element->AddComponent<HideInTutorial>();
}

ChallengeTracker* BuildChallengeTracker(GameObject* root)
{
    auto* holder = engine::RectTransform::CreateObject("ChallengeTracker", root);
    holder->Place({ 0, 1 }, { LeftColumnX, -160 }, { ButtonSize, ButtonSize });
    HiddenInTutorial(holder->Owner());
    auto* tracker = holder->Owner()->AddComponent<ChallengeTracker>();
    // The glow is 124 wide against the button's 100, so 12 units of it stand out on each side.
    auto* glow = W::Panel("IconGlow", holder->Owner(), Centre, { 0, 0 }, { ButtonSize + 24, ButtonSize + 24 }, Glow);
    tracker->iconGlow = Group(glow);
    tracker->button = ShortcutButton("Button", holder->Owner(), Centre, { 0, 0 }, "CHAL-\nLENGES", { 0.22f, 0.3f, 0.36f, 1 });
    // Hung under the button's top right corner and pulled 8 units inwards, so the mark follows the
    // button. The tracker gets it as an object, while the icon glow and the tooltip are handed
    // over as canvas groups.
    auto* completed = W::Panel("CompletedGlow", tracker->button->Owner(), { 1, 1 }, { -8, -8 }, { 30, 30 }, Badge);
    W::Label("Mark", completed->Owner(), Centre, { 0, 0 }, { 30, 30 }, "!", 24, TextAnchor::MiddleCenter, Ivory);
    tracker->completedGlow = completed->Owner();
    // The x is button width, gap and half the tooltip's width: 100 + 16 + 220 = 336. The tooltip's
    // left border thus falls at 116, 16 clear of the button.
    auto* tooltip = Tooltip("Tooltip", holder->Owner(), { ButtonSize + 16 + 220, 0 }, { 440, 96 });
    tracker->tooltipProgressCanvasGroup = Group(tooltip);
    tracker->textChallengeName = W::Label("Name", tooltip->Owner(), { 0.5f, 1 }, { 0, -26 }, { 400, 40 }, "", 26,
        TextAnchor::MiddleLeft, Ivory);
    tracker->progressBar = WidgetKit::Bar("Progress", tooltip->Owner(), { 0.5f, 0 }, { 0, 28 }, { 400, 30 });
    return tracker;
}

PiggyBankButton* BuildPiggyBankButton(GameObject* parent, Vector2 position)
{
    auto* holder = engine::RectTransform::CreateObject("PiggyBankButton", parent);
    holder->Place({ 1, 1 }, position, { ButtonSize, ButtonSize });
    auto* piggy = holder->Owner()->AddComponent<PiggyBankButton>();
    piggy->btnPiggy = ShortcutButton("Button", holder->Owner(), Centre, { 0, 0 }, "PIGGY\nBANK", { 0.42f, 0.2f, 0.3f, 1 });
    // Centred 4 above the button's top edge and 30 tall, the picture stands 19 out of the plate
    // and reaches 11 into it. Its raycasts are switched off below so that it does not take the
    // button's presses.
    auto* picture = W::Panel("Piggy", piggy->btnPiggy->Owner(), { 0.5f, 1 }, { 0, 4 }, { 46, 30 }, Pink);
    piggy->fullPiggy = picture->Owner()->GetComponent<engine::Image>();
    piggy->fullPiggy->SetRaycastTarget(false);
    piggy->glowMaterial.SetFloat("_Glow", 1);
    piggy->glowMaterial.SetColor("_GlowColor", Brass);
    auto* badge = W::Panel("FullBadge", holder->Owner(), { 0, 0 }, { 4, 4 }, { 56, 28 }, Badge);
    W::Label("Text", badge->Owner(), Centre, { 0, 0 }, { 56, 28 }, "FULL", 18, TextAnchor::MiddleCenter, Ivory);
    piggy->fullBadge = badge->Owner()->GetComponent<engine::Image>();
    auto* hammer = W::Panel("Hammer", holder->Owner(), { 1, 0 }, { -4, 8 }, { 20, 44 }, { 0.55f, 0.38f, 0.22f, 1 });
    // The head is a child of the handle, so moving or turning the hammer object carries both.
    W::Panel("Head", hammer->Owner(), { 0.5f, 1 }, { 0, 0 }, { 40, 16 }, { 0.6f, 0.62f, 0.66f, 1 });
    piggy->hammer = hammer->Owner();
    auto* sparkle = engine::RectTransform::CreateObject("Sparkle", holder->Owner());
    sparkle->Place(Centre, { 0, 0 }, { ButtonSize, ButtonSize });
    auto* emitter = sparkle->Owner()->AddComponent<engine::ParticleEmitter>();
    emitter->SetBurst(14);
    emitter->SetLifetime(0.8f);
    emitter->SetSpeed(120);
    emitter->SetSize(10, 0);
    emitter->SetColor(Brass, { 1, 1, 1, 0 });
    piggy->particles = emitter;
    // The column stands at the page's right edge, so its tooltips open to the left, with a
    // negative x.
    auto* notice = Tooltip("FullNotice", holder->Owner(), { -470, 0 }, { 420, 80 });
    W::Label("Text", notice->Owner(), Centre, { 6, 0 }, { 400, 70 }, "Your piggy bank is full! Break it to get the chips.", 24,
        TextAnchor::MiddleCenter, Ivory)
        ->SetWrap(true);
    piggy->errorArea = Group(notice);
    return piggy;
}

TableLuckyWheelButton* BuildLuckyWheelButton(GameObject* parent, Vector2 position)
{
    auto* holder = engine::RectTransform::CreateObject("LuckyWheelButton", parent);
    holder->Place({ 1, 1 }, position, { ButtonSize, ButtonSize });
    auto* wheel = holder->Owner()->AddComponent<TableLuckyWheelButton>();
    // The caption stays empty because the plate carries two labels of its own: a fixed title above
    // and the counter, which TableLuckyWheelButton writes, below.
    wheel->buttonMain = ShortcutButton("Button", holder->Owner(), Centre, { 0, 0 }, "", { 0.18f, 0.4f, 0.26f, 1 });
    W::Label("Title", wheel->buttonMain->Owner(), { 0.5f, 1 }, { 0, -28 }, { 90, 30 }, "WHEEL", 22, TextAnchor::MiddleCenter, Brass);
    wheel->textCounter = W::Label("Counter", wheel->buttonMain->Owner(), Centre, { 0, -14 }, { 90, 40 }, "", 28,
        TextAnchor::MiddleCenter, Ivory);
    auto* tooltip = Tooltip("Tooltip", holder->Owner(), { -440, 0 }, { 380, 70 });
    wheel->textHandsRequired = W::Label("Text", tooltip->Owner(), Centre, { 6, 0 }, { 360, 60 }, "", 26, TextAnchor::MiddleCenter, Ivory);
    // The group covers the tooltip's plate, strip and text, so one alpha fades them together.
    wheel->lockedGroup = Group(tooltip);
    return wheel;
}

TableLeagueButton* BuildLeagueButton(GameObject* root)
{
    // With centres at -160 and -290 and a height of 100, the tracker ends at -210 and this button
    // begins at -240, which leaves a gap of 30.
    auto* button = ShortcutButton("TableLeagueButton", root, { 0, 1 }, { LeftColumnX, -290 }, "", { 0.2f, 0.16f, 0.34f, 1 });
    auto* rim = button->Owner();
    // The badge and the rank take the caption's place. At this point the caption is the only text
    // under the rim, so the search cannot pick another; keep this ahead of the labels added below.
    rim->GetComponentInChildren<engine::Text>()->Owner()->SetActive(false);
    HiddenInTutorial(rim);
    rim->AddComponent<TableLeagueButtonAdjuster>()->minLeft = LeftColumnX;
    auto* league = rim->AddComponent<TableLeagueButton>();
    league->leagueBadge = BuildLeagueBadge(rim, Centre, { 0, 12 }, 62, false);
    league->textRank = W::Label("Rank", rim, { 0.5f, 0 }, { 0, 18 }, { 92, 30 }, "", 24, TextAnchor::MiddleCenter, Brass);

    // The rank's move, beside the button: an arrow up or down.
    auto* change = Tooltip("RankChange", rim, { ButtonSize + 10 + 35, 0 }, { 70, 70 });
    // As with the tracker's tooltip, 100 + 10 + 35 puts the centre at 145 and the left border at
    // 110, 10 clear of the button.
    league->textContainer = Group(change);
    // Both arrows occupy the same spot in the one container. The lambda returns the label's rect,
    // which is what the league button's arrow fields hold.
    const auto arrow = [&](const char* name, const char* glyph, Color colour) {
        auto* label = W::Label(name, change->Owner(), Centre, { 3, 0 }, { 60, 60 }, glyph, 40, TextAnchor::MiddleCenter, colour);
        return engine::RectTransform::Of(label->Owner());
    };
    league->greenArrow = arrow("GreenArrow", "\u25B2", { 0.3f, 0.85f, 0.4f, 1 });
    league->redArrow = arrow("RedArrow", "\u25BC", { 0.92f, 0.26f, 0.22f, 1 });

    // An instant promotion: the new badge over the button, with rays.
    auto* promoted = W::Panel("Promoted", rim, Centre, { 0, 0 }, { ButtonSize + 40, ButtonSize + 40 }, { 0, 0, 0, 0 });
    // The panel is fully transparent and serves only as a container. It is larger than the button
    // it covers, so it relies on the group letting presses through.
    league->promotedContainer = Group(promoted);
    auto* rays = engine::RectTransform::CreateObject("Rays", promoted->Owner());
    rays->Place(Centre, { 0, 0 }, { ButtonSize, ButtonSize });
    auto* emitter = rays->Owner()->AddComponent<engine::ParticleEmitter>();
    emitter->SetBurst(24);
    emitter->SetLifetime(1.2f);
    emitter->SetSpeed(160);
    emitter->SetSize(12, 2);
    emitter->SetColor(Brass, { 1, 1, 1, 0 });
    league->promotedParticleRays = emitter;
    league->promotedLeagueBadge = BuildLeagueBadge(promoted->Owner(), Centre, { 0, 0 }, 96, false);
    return league;
}

// The how-to buttons open the questions and answers, as the table menu's entry does.
void OpensHowTo(engine::Button* button) { button->Owner()->AddComponent<ViewButton>()->viewKey = ViewKey::Faq; }

}

TableShortcuts BuildTableShortcuts(GameObject* root)
{
    TableShortcuts built;
    built.challengeTracker = BuildChallengeTracker(root);
    built.league = BuildLeagueButton(root);
    // The reveal counts the opponent's deadwood where the column stands.
    auto* shown = engine::RectTransform::CreateObject("TopRightShown", root);
    shown->Stretch();
    // The two hiding rules sit on separate objects, each with its own canvas group: the game state
    // on this outer one, the tutorial on the column inside it.
    shown->Owner()->AddComponent<engine::CanvasGroup>();
    shown->Owner()->AddComponent<GameStateVisibilityManagerUI>()->hiddenInStates = { GameState::WinnerScreen };
    auto* column = engine::RectTransform::CreateObject("TopRightButtons", shown->Owner());
    column->Stretch();
    HiddenInTutorial(column->Owner());
    built.topRight = column->Owner()->AddComponent<TableTopRightButtons>();
    auto* howTo = ShortcutButton("HowTo", column->Owner(), { 1, 1 }, { -80, -220 }, "HOW\nTO PLAY", { 0.22f, 0.3f, 0.36f, 1 });
    OpensHowTo(howTo);
    built.topRight->buttonHowTo = howTo;
    // Same place as the how-to button above: TableTopRightButtons shows one or the other by the
    // tables played, so they never share the spot on screen once it has run.
    built.piggyBank = BuildPiggyBankButton(column->Owner(), { -80, -220 });
    built.topRight->piggyBankButton = built.piggyBank;
    built.luckyWheel = BuildLuckyWheelButton(column->Owner(), { -80, -340 });
    built.topRight->tableLuckyWheelButton = built.luckyWheel;
    auto* keeper = engine::RectTransform::CreateObject("HowToButton", column->Owner());
    // In the lucky wheel's place: the wheel shows only before the tenth table, this one after.
    keeper->Place({ 1, 1 }, { -80, -340 }, { ButtonSize, ButtonSize });
    built.howTo = keeper->Owner()->AddComponent<TableHowToButton>();
    auto* kept = ShortcutButton("Button", keeper->Owner(), Centre, { 0, 0 }, "HOW\nTO PLAY", { 0.22f, 0.3f, 0.36f, 1 });
    OpensHowTo(kept);
    // The content is the button, not the keeper around it; hiding the keeper itself would also
    // switch off the component that decides the next showing.
    built.howTo->content = kept->Owner();
    return built;
}

}
