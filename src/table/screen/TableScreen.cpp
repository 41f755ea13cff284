/*
 * Builds the whole table page in code: it creates the objects, adds their components and stores
 * the references those components need. BuildTableView is the way in and calls one builder per
 * region, passing the root and, where several references are needed, the view to fill. The small
 * helpers at the top fix position, colour and tap handling so that the builders read as layout.
 * The order of the builders matters, because regions added later lie over earlier ones. A
 * BuildScope holds back waking until the references are set.
 */
#include "table/screen/TableScreen.h"

#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "table/screen/GameStateVisibility.h"
#include "table/screen/KnockButtonAligner.h"
#include "table/screen/SeatPlate.h"
#include "table/screen/TableControls.h"
#include "table/screen/TableHeader.h"
#include "table/screen/TableInformer.h"
#include "table/screen/TableLeavePrompt.h"
#include "table/screen/TableLighting.h"
#include "table/screen/TableMenu.h"
#include "table/screen/TableView.h"
#include "table/screen/WaitingForPlayers.h"
#include "ui/CutoutMaskUI.h"
#include "ui/FullScreenCutoutAnimation.h"
#include "ui/PanelAnimation.h"
#include "ui/WidgetFactory.h"

namespace qb {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;
using W = WidgetFactory;

namespace {

// The table's look: the felt, brass and ivory of a card room.
struct TablePalette {
    // Components run from 0 to 1, with alpha last. An alpha below 1, as in the strip and plate
    // colours, lets the table show through.
    static constexpr Color Strip { 0.08f, 0.06f, 0.05f, 0.88f };
    static constexpr Color Plate { 0.16f, 0.11f, 0.07f, 0.92f };
    static constexpr Color Brass { 0.96f, 0.78f, 0.32f, 1 };
    static constexpr Color Ivory { 0.98f, 0.95f, 0.87f, 1 };
    static constexpr Color Muted { 0.72f, 0.72f, 0.66f, 1 };
    static constexpr Color Pass { 0.3f, 0.36f, 0.44f, 1 };
    static constexpr Color Knock { 0.78f, 0.5f, 0.12f, 1 };
    static constexpr Color Gin { 0.16f, 0.58f, 0.32f, 1 };
    static constexpr Color Sort { 0.22f, 0.3f, 0.36f, 1 };
    static constexpr Color Leave { 0.66f, 0.18f, 0.16f, 1 };
    static constexpr Color Ready { 0.16f, 0.58f, 0.32f, 1 };
    static constexpr Color Warning { 0.9f, 0.16f, 0.12f, 0.85f };
    static constexpr Color Shade { 0, 0, 0, 0.6f };
    static constexpr Color Banner { 0, 0, 0, 0.55f };
};
using P = TablePalette;

// Anchors are fractions of the parent, with y counted from the bottom up, so an offset from Top is
// negative when it goes down into the parent.
constexpr Vector2 Centre { 0.5f, 0.5f };
constexpr Vector2 Top { 0.5f, 1 };
constexpr Vector2 Bottom { 0.5f, 0 };

RectTransform* Rect(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size)
{
    auto* rect = RectTransform::CreateObject(name, parent);
    rect->Place(anchor, position, size);
    return rect;
}

// Fills the parent and follows its size, which suits backdrops and full-screen holders.
RectTransform* Stretched(const std::string& name, GameObject* parent)
{
    auto* rect = RectTransform::CreateObject(name, parent);
    rect->Stretch();
    return rect;
}

// Images ignore taps unless asked, so decoration laid over a button does not swallow its presses.
// Shades and panels that must block what lies beneath pass true.
engine::Image* Fill(RectTransform* rect, Color colour, bool takesTaps = false)
{
    auto* image = rect->Owner()->AddComponent<engine::Image>();
    image->SetColor(colour);
    image->SetRaycastTarget(takesTaps);
    return image;
}

engine::Text* Label(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
    const std::string& text, float fontSize, Color colour = P::Ivory, TextAnchor alignment = TextAnchor::MiddleCenter)
{
    return W::Label(name, parent, anchor, position, size, text, fontSize, alignment, colour);
}

// A button with a rim of brass, the look of the table's controls.
engine::Button* ActionButton(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
    const std::string& label, Color colour)
{
    // The rim itself is the button, and the face is 8 units smaller each way, which leaves 4 units
    // of brass on every side: a 260 by 100 button has a 252 by 92 face. The label's size follows
    // the height, so 100 gives 40.
    auto* rim = W::Panel(name, parent, anchor, position, size, P::Brass);
    auto* button = rim->Owner()->AddComponent<engine::Button>();
    auto* face = Rect("Face", rim->Owner(), Centre, { 0, 0 }, { size.x - 8, size.y - 8 });
    Fill(face, colour);
    Label("Label", rim->Owner(), Centre, { 0, 0 }, size, label, size.y * 0.4f);
    return button;
}

// ---------------------------------------------------------------- seats

TableSeat* DefaultSeat(GameObject* parent, bool own) { return BuildSeatPlate(parent, own); }

// An empty buildSeat falls back to the standard plate. Either builder is called twice, with true
// for the player's seat and false for the opponent's.
void BuildSeats(TableView* view, GameObject* root, const TablePageParts& parts)
{
    const auto build = parts.buildSeat ? parts.buildSeat : DefaultSeat;
    // The player's seat is tied to the bottom left corner and the opponent's to the middle of the
    // top edge, so they keep to those places when the window changes shape.
    auto* own = Rect("SeatPlayer", root, { 0, 0 }, { 230, 250 }, { 380, 130 });
    auto* enemy = Rect("SeatEnemy", root, Top, { 0, -190 }, { 380, 130 });
    view->_avatarPlayer = build(own->Owner(), true);
    view->_avatarEnemy = build(enemy->Owner(), false);
}

// ---------------------------------------------------------------- controls

TableControls* BuildControls(TableView* view, GameObject* root)
{
    // Held at the screen's middle height, as the world's deadwood counter between Pass and
    // Sort is, so that a squarer window keeps the counter between them.
    auto* column = Rect("Controls", root, { 1, 0.5f }, { -190, -210 }, { 300, 420 });
    column->Owner()->AddComponent<engine::CanvasGroup>();
    auto* visibility = column->Owner()->AddComponent<GameStateVisibilityManagerUI>();
    // The states after a game are listed on the column, so one setting covers all of its buttons.
    visibility->hiddenInStates = { GameState::PostGame, GameState::PostGameOnLeave, GameState::PostGameAfterSync };
    auto* controls = column->Owner()->AddComponent<TableControls>();
    // Pass, Knock and Gin never show together: they share one place, where the tutorial points.
    controls->buttonPass = ActionButton("Pass", column->Owner(), Centre, { 0, 130 }, { 260, 100 }, "PASS", P::Pass);
    auto* knock = ActionButton("Knock", column->Owner(), Centre, { 0, 130 }, { 260, 100 }, "KNOCK", P::Knock);
    controls->buttonKnock = knock;
    // The badge is a child of the Knock button, at its top right corner, so it moves and
    // disappears with the button.
    auto* badge = W::Panel("KnockValue", knock->Owner(), { 1, 1 }, { -6, -6 }, { 58, 58 }, P::Ivory);
    view->_labelKnockValue = Label("Value", badge->Owner(), Centre, { 0, 0 }, { 58, 58 }, "", 30, P::Knock);
    // The view and the aligner share the same label, which therefore has to be created before this
    // line.
    knock->Owner()->AddComponent<KnockButtonAligner>()->_textKnockValue = view->_labelKnockValue;
    controls->buttonGin = ActionButton("Gin", column->Owner(), Centre, { 0, 130 }, { 260, 100 }, "GIN", P::Gin);
    // Sits as far below the column's centre as Pass, Knock and Gin sit above it, 130 units, which
    // keeps the middle free.
    auto* sort = ActionButton("Sort", column->Owner(), Centre, { 0, -130 }, { 200, 80 }, "SORT", P::Sort);
    controls->buttonSort = sort;
    sort->Owner()->AddComponent<SortButton>();
    return controls;
}

// ---------------------------------------------------------------- banner, header and menu

TableInformer* BuildInformer(GameObject* root)
{
    auto* holder = Rect("RoundInformer", root, Centre, { 0, 60 }, { 1920, 220 });
    auto* informer = holder->Owner()->AddComponent<TableInformer>();
    // The fade group belongs to the band alone and the text is its sibling, so fading the backdrop
    // does not fade the words.
    auto* band = Stretched("Backdrop", holder->Owner());
    Fill(band, P::Banner);
    informer->background = band->Owner()->AddComponent<engine::CanvasGroup>();
    informer->textRound = Label("Text", holder->Owner(), Centre, { 0, 0 }, { 1400, 200 }, "", 72, P::Brass);
    return informer;
}

TableMenu* BuildMenu(GameObject* root)
{
    auto* holder = Stretched("TableMenu", root);
    auto* menu = holder->Owner()->AddComponent<TableMenu>();
    // The shade covers the screen and takes taps, so a press beside the panel closes the menu. It
    // is added before the panel so that it lies under it.
    auto* modal = Stretched("Modal", holder->Owner());
    Fill(modal, P::Shade, true);
    menu->_modalButton = modal->Owner()->AddComponent<engine::Button>();
    // One width serves both the panel's size and TableMenu's hidden position. If the two differed,
    // the closed menu would stop short of the edge or travel too far.
    constexpr float Width = 420;
    auto* panel = RectTransform::CreateObject("Panel", holder->Owner());
    // Anchored along the whole left edge with its pivot on that edge, so x = 0 is fully in view
    // and x = -420 is just outside. The zero in the size means the parent's full height.
    panel->SetAnchors({ 0, 0 }, { 0, 1 });
    panel->SetPivot({ 0, 0.5f });
    panel->SetSizeDelta({ Width, 0 });
    // The panel takes taps too, or a press between its buttons would fall through to the shade and
    // close the menu.
    Fill(panel, P::Plate, true);
    menu->_mainContainer = panel;
    menu->_containerWidth = Width;
    Label("Title", panel->Owner(), Top, { 0, -60 }, { 360, 60 }, "MENU", 40, P::Brass);
    menu->_buttonClose = ActionButton("Close", panel->Owner(), { 1, 1 }, { -50, -60 }, { 64, 64 }, "X", P::Sort);
    float y = -170;
    // Each call places one button and moves y down by 115, giving -170, -285, -400, -515 and -630.
    // At 90 units high the buttons have 25 between them, and the order of the calls is the order
    // on screen.
    const auto entry = [&](const char* name, const char* label, Color colour) {
        auto* button = ActionButton(name, panel->Owner(), Top, { 0, y }, { 340, 90 }, label, colour);
        y -= 115;
        return button;
    };
    menu->_buttonLeave = entry("Leave", "LEAVE TABLE", P::Leave);
    menu->_buttonShop = entry("Shop", "SHOP", P::Sort);
    menu->_buttonSettings = entry("Settings", "SETTINGS", P::Sort);
    menu->_buttonFaq = entry("Faq", "QUESTIONS", P::Sort);
    // TableMenu hides this entry for players who are not administrators; as the last one, it
    // leaves no gap in the column.
    menu->_buttonDebug = entry("Debug", "TEST SCREEN", P::Pass);
    return menu;
}

TableHeader* BuildHeader(GameObject* root)
{
    auto* bar = RectTransform::CreateObject("Header", root);
    // Stretched across the top edge: the width follows the parent and the height is fixed at 84.
    // The offsets of -42 below are half of that and put the figures on the bar's middle line.
    bar->SetAnchors({ 0, 1 }, { 1, 1 });
    bar->SetPivot({ 0.5f, 1 });
    bar->SetSizeDelta({ 0, 84 });
    Fill(bar, P::Strip);
    auto* header = bar->Owner()->AddComponent<TableHeader>();
    header->buttonMenu = ActionButton("Menu", bar->Owner(), { 0, 0.5f }, { 100, 0 }, { 150, 62 }, "MENU", P::Sort);
    // Makes a caption and an empty value that meet near x, the caption aligned right and the value
    // left. For x = -420 they are placed at -530 and -330. The value is returned so that the
    // header can fill it in.
    const auto figure = [&](const char* name, const char* caption, float x) {
        Label(std::string(name) + "Caption", bar->Owner(), Top, { x - 110, -42 }, { 200, 40 }, caption, 24, P::Muted,
            TextAnchor::MiddleRight);
        return Label(name, bar->Owner(), Top, { x + 90, -42 }, { 180, 50 }, "", 34, P::Brass, TextAnchor::MiddleLeft);
    };
    header->textGameCost = figure("Stake", "STAKE", -420);
    header->textTargetScore = figure("Target", "PLAY TO", 0);
    header->textPointGapMultiplier = figure("Multiplier", "MULTIPLIER  x", 420);
    header->buttonHelpPointGap = ActionButton("PointGapHelp", bar->Owner(), Top, { 650, -42 }, { 62, 62 }, "?", P::Sort);
    return header;
}

TableLeavePrompt* BuildLeavePrompt(GameObject* root)
{
    auto* holder = Stretched("LeavePrompt", root);
    auto* backdrop = W::Backdrop(holder->Owner());
    auto* panel = W::Panel("Panel", holder->Owner(), Centre, { 0, 0 }, { 900, 460 }, P::Plate);
    Label("Title", panel->Owner(), Top, { 0, -70 }, { 800, 70 }, "LEAVE THE TABLE?", 48, P::Brass);
    auto* prompt = holder->Owner()->AddComponent<TableLeavePrompt>();
    prompt->textWarning = Label("Warning", panel->Owner(), Centre, { 0, 30 }, { 800, 140 }, "", 34);
    // The warning is a localised sentence with a number in it, so its length varies and it must be
    // able to break within the 800 units.
    prompt->textWarning->SetWrap(true);
    prompt->buttonLeave = ActionButton("Leave", panel->Owner(), Bottom, { -190, 90 }, { 300, 96 }, "LEAVE", P::Leave);
    prompt->buttonStay = ActionButton("Stay", panel->Owner(), Bottom, { 190, 90 }, { 300, 96 }, "STAY", P::Gin);
    // Has to be on the same object as the prompt, which looks for it there on waking. Adding it
    // after the prompt works because waking is held back until the build is done.
    auto* animation = holder->Owner()->AddComponent<PanelAnimation>();
    // The backdrop and the panel are handed over separately, so the shade can fade while the
    // content is animated in its own way.
    animation->_modal = W::FadeGroup(backdrop->Owner());
    animation->_content = panel;
    return prompt;
}

// ---------------------------------------------------------------- overlays

WaitingForPlayers* BuildWaitingOverlay(GameObject* root)
{
    auto* holder = Stretched("WaitingForPlayers", root);
    holder->Owner()->AddComponent<engine::CanvasGroup>();
    // Takes taps, so the seats and controls under the overlay cannot be pressed while it is shown.
    Fill(Stretched("Shade", holder->Owner()), P::Shade, true);
    // Between the two seats: the opponent's plate above it and the player's below stay clear.
    auto* panel = W::Panel("Panel", holder->Owner(), Centre, { 0, 20 }, { 980, 460 }, P::Plate);
    auto* waiting = holder->Owner()->AddComponent<WaitingForPlayers>();
    waiting->textWaitingForOpponent = Label("Text", panel->Owner(), Top, { 0, -60 }, { 900, 80 }, "", 46, P::Brass);
    auto* versus = W::Panel("Versus", panel->Owner(), Centre, { 0, 10 }, { 220, 220 }, P::Leave);
    Label("VS", versus->Owner(), Centre, { 0, 0 }, { 220, 220 }, "VS", 110);
    waiting->vsImage = versus;
    // Lies over the same spot as the VS panel and starts empty.
    waiting->textReadyCount = Label("Count", panel->Owner(), Centre, { 0, 20 }, { 300, 140 }, "", 96, P::Ivory);
    waiting->buttonReady = ActionButton("Ready", panel->Owner(), Bottom, { 190, 70 }, { 300, 96 }, "READY", P::Ready);
    waiting->buttonLeave = ActionButton("Leave", panel->Owner(), Bottom, { -190, 70 }, { 300, 96 }, "LEAVE", P::Leave);
    return waiting;
}

// Returns nothing because no other part needs a reference: the glow listens to game events itself.
// It finds its canvas group on this same object, and that one alpha fades all four sides together.
void BuildWarningGlow(GameObject* root)
{
    auto* frame = Stretched("WarningGlow", root);
    frame->Owner()->AddComponent<engine::CanvasGroup>();
    frame->Owner()->AddComponent<TableWarningGlow>();
    constexpr float Edge = 14;
    const auto side = [&](const char* name, Vector2 min, Vector2 max, Vector2 size) {
        auto* rect = RectTransform::CreateObject(name, frame->Owner());
        rect->SetAnchors(min, max);
        // The pivot is the midpoint of the anchors, which keeps the strip inside the screen. For
        // the top side it is (0.5, 1), so the strip hangs down from the edge; for the left it is
        // (0, 0.5).
        rect->SetPivot({ (min.x + max.x) / 2, (min.y + max.y) / 2 });
        rect->SetSizeDelta(size);
        Fill(rect, P::Warning);
    };
    // A size of 0 follows the parent's length along the edge, and Edge is the thickness across it.
    side("Top", { 0, 1 }, { 1, 1 }, { 0, Edge });
    side("Bottom", { 0, 0 }, { 1, 0 }, { 0, Edge });
    side("Left", { 0, 0 }, { 0, 1 }, { Edge, 0 });
    side("Right", { 1, 0 }, { 1, 1 }, { Edge, 0 });
}

FullScreenCutoutAnimation* BuildCutout(GameObject* root)
{
    auto* holder = Stretched("Cutout", root);
    auto* mask = holder->Owner()->AddComponent<CutoutMaskUI>();
    mask->SetColor(Color::Black());
    // The mask and the animation are given this same circle, so a size set by the animation is
    // also the shape the mask uses. It starts with no size.
    auto* circle = Rect("Circle", holder->Owner(), Centre, { 0, 0 }, { 0, 0 });
    mask->SetMaskShape(circle);
    auto* animation = holder->Owner()->AddComponent<FullScreenCutoutAnimation>();
    animation->background = mask;
    animation->circle = circle;
    return animation;
}

}

TableSeat* BuildSeatPlate(GameObject* parent, bool own)
{
    auto* plate = W::Panel("Plate", parent, Centre, { 0, 0 }, { 380, 130 }, P::Brass);
    // Larger than the plate by 20 units each way, so 10 show as a halo on every side.
    auto* light = Rect("TurnLight", plate->Owner(), Centre, { 0, 0 }, { 400, 150 });
    auto* seat = plate->Owner()->AddComponent<SeatPlate>();
    seat->turnLight = Fill(light, { 1, 0.85f, 0.4f, 0.8f });
    // Made the first child, so the face and the labels are drawn over the light.
    light->Owner()->SetSiblingIndex(0);
    Fill(Rect("Face", plate->Owner(), Centre, { 0, 0 }, { 372, 122 }), P::Plate);
    seat->textName = Label("Name", plate->Owner(), Top, { 0, -36 }, { 350, 50 }, "", 34);
    seat->textScore = Label("Score", plate->Owner(), Bottom, { 0, 34 }, { 350, 44 }, "", 30, P::Brass);
    auto* shade = Stretched("Shade", plate->Owner());
    // The fill is fully opaque black; how dark the seat looks is set by the group's alpha, which
    // begins at 0.
    Fill(shade, { 0, 0, 0, 1 });
    seat->shade = shade->Owner()->AddComponent<engine::CanvasGroup>();
    seat->shade->SetAlpha(0);
    // The caption sits outside the plate, 26 units below the player's own and 26 above the
    // opponent's.
    Label("Side", plate->Owner(), own ? Bottom : Top, { 0, own ? -26.0f : 26.0f }, { 350, 36 }, own ? "YOU" : "OPPONENT", 24, P::Muted);
    // The light starts switched off, after the seat has been given its reference.
    light->Owner()->SetActive(false);
    return seat;
}

TableView* BuildTableView(GameObject* pageCanvas, const TablePageParts& parts)
{
    // Must come before the first component is added and last until the function returns, as
    // several components look up others or use their references on waking.
    engine::BuildScope scope; // the widgets wake once their references are in place
    auto* root = W::ScreenRoot("Table", pageCanvas)->Owner();
    auto* view = root->AddComponent<TableView>();
    view->SetKey(ViewKey::Table);
    view->tableWorld = parts.world;
    BuildSeats(view, root, parts);
    view->tableControls = BuildControls(view, root);
    view->tableInformer = BuildInformer(root);
    BuildWarningGlow(root);
    view->waitingForPlayers = BuildWaitingOverlay(root);
    // The header comes after the waiting overlay, so that overlay's shade does not cover the menu
    // button. The menu and the leave prompt follow and lie over the header in turn.
    auto* header = BuildHeader(root);
    view->tableHeader = header;
    // The menu is reached through the header and not through the view, so the header has to be
    // built first.
    header->tableMenu = BuildMenu(root);
    view->_leavePrompt = BuildLeavePrompt(root);
    view->debugButton = ActionButton("DebugButton", root, { 1, 1 }, { -110, -130 }, { 180, 56 }, "DEBUG", P::Pass);
    // Built last so that the cutout can cover everything else on the page.
    view->fullScreenCutoutAnimation = BuildCutout(root);
    return view;
}

}
