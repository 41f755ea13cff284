/*
 * Lists the open tables of a saloon in a popup and lets the player filter them by cost, sit down,
 * or move to a neighbouring saloon. The popup's polling asks LobbyServices for the table list;
 * LobbyManager's update event then makes the list area either refill at once or show a banner,
 * depending on the scroll position. A refill filters the tables, sorts them, pairs them into rows
 * and reloads the scroller, which fills its cells from those rows. The cost filter lives in the
 * list area, while the chips and the all-costs checkbox mirror it through events. Subscriptions
 * last from enabling to disabling.
 */
#include "lobby/LobbyTableList.h"

#include "account/UserManager.h"
#include "engine/BuildScope.h"
#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/AnimationHelpers.h"
#include "foundation/Helpers.h"
#include "lobby/LobbyActionDispatcher.h"
#include "lobby/LobbyManager.h"
#include "lobby/LobbyWidgets.h"
#include "net/LobbyServices.h"
#include "ui/FacebookImageLoader.h"
#include "ui/UiTweens.h"

#include <algorithm>
#include <tuple>

namespace qb {

using engine::Color;
using engine::Vector2;

namespace {

// Shared by the item frame, its dimming overlay and the row layout. Changing the width also moves
// both halves of a row.
constexpr float ItemWidth = 440;
constexpr float ItemHeight = 150;

}

// ---------------------------------------------------------------- seats and items

void SaloonTableAvatar::Reset()
{
    // Hides the frame that holds both initial and picture, so an empty seat shows just its name
    // text.
    Helpers::SetActive(imageContainer.Get(), false);
    if (textName)
        textName->SetText("Empty");
}

void SaloonTableAvatar::SetPlayer(const Player& player)
{
    Helpers::SetActive(imageContainer.Get(), true);
    auto* user = UserManager::Instance();
    // The star needs both IsB on the player and IsAdmin on the signed-in user; with either
    // missing, the plain name is shown.
    const bool markBot = player.IsB && user && user->IsAdmin;
    if (textName)
        textName->SetText((markBot ? "*" : "") + player.Name);
    // The initial stands in behind the picture. An empty name gives "?".
    if (textInitial)
        textInitial->SetText(player.Name.empty() ? "?" : player.Name.substr(0, 1));
    if (imageAvatar)
        imageAvatar->Load(player.FbUid.value_or(""), player.AvatarId);
}

void SaloonTableItem::OnEnable()
{
    // Both buttons lead to the same Join. The subscriptions are dropped in OnDisable, so a cell
    // that is switched off and on again does not join twice for one click.
    for (auto* button : { buttonJoin.Get(), buttonMain.Get() })
        if (button)
            _subscriptions += button->OnClick.Subscribe([this] { Join(); });
}

void SaloonTableItem::Join()
{
    // SetData hides the join button when a table is closed to joining, but the whole-card button
    // stays, so the free seat is tested again here. An item without a table ignores the click.
    if (_table && _table->HasEmptySeats())
        LobbyServices::JoinTable(&*_table);
}

void SaloonTableItem::SetData(const std::optional<TableData>& table)
{
    // The item keeps its own copy, which Join uses later, when the list's rows may already have
    // been replaced.
    _table = table;
    // Cells are reused, so both seats are emptied first; otherwise the players of the table shown
    // before could remain.
    for (auto* seat : { saloonTableAvatar0.Get(), saloonTableAvatar1.Get() })
        if (seat)
            seat->Reset();
    if (!table)
        return;
    textTableCost->SetText(Helpers::ToCurrencyWithK(table->Cost));
    textTarget->SetText(std::to_string(table->TargetPoints));
    Helpers::SetActive(jokerIcon.Get(), table->HasJokers);
    auto* lobby = LobbyManager::Instance();
    if (lobby && lobby->CurrentSaloon && tableBg) {
        // The background is the saloon's colour at 55 percent brightness and full opacity: a
        // channel of 0.8 becomes 0.44.
        const Color colour = LobbyPalette::SaloonColour(lobby->CurrentSaloon->Id);
        tableBg->SetColor({ colour.r * 0.55f, colour.g * 0.55f, colour.b * 0.55f, 1 });
    }
    // Seat 0 appears just for a pair. A lone player goes to seat 1, and with no players seat 1
    // stays visible with the "Empty" text left by the reset above.
    const int players = table->NumPlayers();
    Helpers::SetActive(saloonTableAvatar0->Owner(), players == 2);
    Helpers::SetActive(saloonTableAvatar1->Owner(), true);
    if (players == 2) {
        saloonTableAvatar0->SetPlayer((*table->Players)[0]);
        saloonTableAvatar1->SetPlayer((*table->Players)[1]);
    } else if (players == 1) {
        saloonTableAvatar1->SetPlayer((*table->Players)[0]);
    }
    // Join button and dimming overlay are exact opposites: a full table, or one that is running,
    // shows the overlay instead of the button.
    const bool open = table->HasEmptySeats() && !table->IsActive;
    Helpers::SetActive(buttonJoin.Get(), open);
    Helpers::SetActive(disabledTable.Get(), !open);
}

namespace {

// Builds the parts in the order in which they lie on each other: frame, initial, then picture.
SaloonTableAvatar* MakeSeat(const std::string& name, engine::GameObject* parent, float x)
{
    auto* seat = LobbyWidgets::Rect(name, parent, { 0.5f, 0.5f }, { x, -14 }, { 120, 100 });
    auto* avatar = seat->Owner()->AddComponent<SaloonTableAvatar>();
    auto* frame = LobbyWidgets::FramedPanel("Picture", seat->Owner(), { 0.5f, 1 }, { 0, -30 }, { 60, 60 },
        LobbyPalette::WoodLight, LobbyPalette::Gold, 2);
    avatar->imageContainer = frame->Owner();
    avatar->textInitial = LobbyWidgets::Label("Initial", frame->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { 60, 60 }, "", 30);
    auto* picture = LobbyWidgets::Rect("Avatar", frame->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { 54, 54 });
    // The picture starts fully transparent, so the initial behind it can be seen.
    picture->Owner()->AddComponent<engine::Image>()->SetColor({ 1, 1, 1, 0 });
    avatar->imageAvatar = picture->Owner()->AddComponent<FacebookImageLoader>();
    avatar->textName = LobbyWidgets::Label("Name", seat->Owner(), { 0.5f, 0 }, { 0, 14 }, { 130, 26 }, "Empty", 20);
    return avatar;
}

SaloonTableItem* MakeTableItem(const std::string& name, engine::GameObject* parent, float x)
{
    auto* frame = LobbyWidgets::FramedPanel(name, parent, { 0.5f, 0.5f }, { x, 0 }, { ItemWidth, ItemHeight },
        LobbyPalette::FeltDark, LobbyPalette::Gold, 3);
    auto* item = frame->Owner()->AddComponent<SaloonTableItem>();
    item->buttonMain = frame->Owner()->AddComponent<engine::Button>();
    // Relies on FramedPanel naming its inner child "Inner". Renaming that child would leave this
    // lookup without an object to read the image from.
    item->tableBg = frame->Owner()->Find("Inner")->GetComponent<engine::Image>();
    // The table itself: an oval-ish felt between the two seats with its stake.
    auto* felt = LobbyWidgets::FramedPanel("Felt", frame->Owner(), { 0.5f, 0.5f }, { 0, 8 }, { 150, 96 },
        LobbyPalette::FeltLight, LobbyPalette::WoodLight, 6);
    LobbyWidgets::Coin("Coin", felt->Owner(), { 0.5f, 0.5f }, { -46, 18 }, 26, LobbyPalette::Gold, "$");
    item->textTableCost = LobbyWidgets::Label("Cost", felt->Owner(), { 0.5f, 0.5f }, { 14, 18 }, { 90, 34 }, "", 28,
        LobbyPalette::Gold, engine::TextAnchor::MiddleLeft);
    item->textTarget = LobbyWidgets::Label("Target", felt->Owner(), { 0.5f, 0.5f }, { -10, -18 }, { 60, 28 }, "", 22,
        LobbyPalette::Cream, engine::TextAnchor::MiddleRight);
    LobbyWidgets::Label("Pts", felt->Owner(), { 0.5f, 0.5f }, { 36, -19 }, { 40, 24 }, "pts", 16, LobbyPalette::Muted,
        engine::TextAnchor::MiddleLeft);
    // A button widget used as a badge: no click handler is attached here, and SetData shows or
    // hides its object.
    item->jokerIcon = LobbyWidgets::Button("Jokers", frame->Owner(), { 0.5f, 1 }, { 0, -16 }, { 70, 24 }, "JOKERS",
        LobbyPalette::Red, 13)->Owner();
    item->saloonTableAvatar0 = MakeSeat("Seat0", frame->Owner(), -150);
    item->saloonTableAvatar1 = MakeSeat("Seat1", frame->Owner(), 150);
    item->buttonJoin = LobbyWidgets::Button("Join", frame->Owner(), { 0.5f, 0 }, { 0, 2 }, { 120, 34 }, "SIT",
        LobbyPalette::Play, 20);
    // With the pivot at the bottom centre, the offset of 2 is measured from the button's lower
    // edge, so the button grows upwards from the frame's bottom.
    engine::RectTransform::Of(item->buttonJoin->Owner())->SetPivot({ 0.5f, 0 });
    auto* disabled = LobbyWidgets::Rect("Disabled", frame->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { ItemWidth, ItemHeight });
    // The overlay lies over the whole card, so it must not catch clicks meant for the buttons
    // below it.
    LobbyWidgets::Fill(disabled, { 0, 0, 0, 0.45f })->SetRaycastTarget(false);
    LobbyWidgets::Label("State", disabled->Owner(), { 0.5f, 0 }, { 0, 18 }, { 200, 26 }, "IN PLAY", 18, LobbyPalette::Muted);
    item->disabledTable = disabled->Owner();
    return item;
}

}

SaloonTableItemPair* SaloonTableItemPair::Create(engine::GameObject* container, float rowHeight)
{
    engine::BuildScope scope;
    auto* row = engine::RectTransform::CreateObject("TableRow", container);
    row->SetSizeDelta({ 0, rowHeight });
    auto* pair = row->Owner()->AddComponent<SaloonTableItemPair>();
    // The halves are centred 232 to either side of the row's middle (440 / 2 + 12), which leaves a
    // gap of 24 between them.
    pair->left = MakeTableItem("Left", row->Owner(), -(ItemWidth / 2 + 12));
    pair->right = MakeTableItem("Right", row->Owner(), ItemWidth / 2 + 12);
    return pair;
}

void SaloonTableItemPair::SetData(const TableDataTuple& row)
{
    // Visibility is set both ways on each call because the cell may have last shown a row with a
    // different number of tables.
    Helpers::SetActive(left->Owner(), true);
    left->SetData(row.Left);
    Helpers::SetActive(right->Owner(), row.Right.has_value());
    // Passing an absent table on is deliberate: it clears the hidden item's stored copy as well as
    // its seats.
    right->SetData(row.Right);
}

// ---------------------------------------------------------------- list data

bool LobbyTableListScrollerController::ListsBefore(const TableData& a, const TableData& b)
{
    // Tuples compare from left to right and false sorts before true, so the negated count puts
    // larger tables first. Among waiting tables with a free seat, one player gives (false, false,
    // -1) and comes before an empty table's (false, false, 0).
    auto key = [](const TableData& table) { return std::tuple(table.IsActive, !table.HasEmptySeats(), -table.NumPlayers()); };
    return key(a) < key(b);
}

// Keeps the order of its input, reading left to right and then down. Five tables give three rows,
// the last with no right side; no tables give no rows.
std::vector<TableDataTuple> LobbyTableListScrollerController::Pair(const std::vector<TableData>& tables)
{
    std::vector<TableDataTuple> rows;
    for (size_t i = 0; i < tables.size(); i += 2) {
        TableDataTuple row { tables[i], std::nullopt };
        if (i + 1 < tables.size())
            row.Right = tables[i + 1];
        rows.push_back(std::move(row));
    }
    return rows;
}

void LobbyTableListScrollerController::FillData(std::vector<TableData> tables)
{
    // A strict weak ordering, stable so that equal tables keep the server's order.
    std::stable_sort(tables.begin(), tables.end(), ListsBefore);
    // The rows are stored before the scroller is tested, so Rows() is up to date even when no
    // scroller is attached.
    _rows = Pair(tables);
    if (!scroller)
        return;
    // The delegate must be in place before the reload, because the scroller gets its row count,
    // sizes and cells through it.
    scroller->SetDelegate(this);
    scroller->ReloadData(0);
}

void LobbyTableListScrollerController::Reset()
{
    // With no rows stored, GetNumberOfCells answers zero, so the reload below empties the list.
    _rows.reset();
    if (scroller) {
        scroller->SetDelegate(this);
        scroller->ReloadData(0);
    }
}

// Asks the list for a cell under the shared identifier and hands it a factory for building one.
// The height is captured by value, so the factory does not depend on this object.
engine::ListCellView* LobbyTableListScrollerController::GetCellView(engine::ListScroller& list, int dataIndex, int)
{
    const float height = cellSize;
    auto* pair = dynamic_cast<SaloonTableItemPair*>(list.GetCellView(CellIdentifier,
        [height](engine::GameObject* container) { return SaloonTableItemPair::Create(container, height); }));
    // An index outside the stored rows returns the cell without filling it, instead of reading
    // past the end.
    if (pair && _rows && dataIndex >= 0 && dataIndex < int(_rows->size()))
        pair->SetData((*_rows)[size_t(dataIndex)]);
    return pair;
}

void LobbyTableListScrollerController::OnDestroy()
{
    // The scroller holds a plain pointer to this object, so it must be cleared here. The
    // comparison leaves the scroller alone if another delegate has taken over since.
    if (scroller && scroller->Delegate() == this)
        scroller->SetDelegate(nullptr);
}

// ---------------------------------------------------------------- filters

TableFilterChips* TableFilterChips::Create(engine::GameObject* parent, int64_t cost)
{
    engine::BuildScope scope;
    auto* frame = LobbyWidgets::FramedPanel("CostChip", parent, { 0, 0.5f }, { 0, 0 }, { 96, 44 }, LobbyPalette::FeltDark,
        LobbyPalette::Gold, 2);
    auto* chip = frame->Owner()->AddComponent<TableFilterChips>();
    // Set before the chip starts, because WhenStarted turns it into the label's text; the label is
    // therefore created blank.
    chip->Cost = cost;
    chip->buttonSelect = frame->Owner()->AddComponent<engine::Button>();
    auto* selected = LobbyWidgets::Rect("Selected", frame->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { 90, 38 });
    chip->selectedImage = LobbyWidgets::Fill(selected, LobbyPalette::Gold);
    // The fill covers most of the chip and would otherwise take the clicks meant for the button on
    // the frame.
    chip->selectedImage->SetRaycastTarget(false);
    chip->textCost = LobbyWidgets::Label("Cost", frame->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { 96, 44 }, "", 22);
    return chip;
}

void TableFilterChips::WhenStarted()
{
    if (selectedImage)
        selectedImage->SetColor({ 1, 1, 1, 0 });
    if (textCost)
        textCost->SetText(Helpers::ToCurrencyWithK(Cost));
    // The flag starts as true, so this call gets past the equality test in SetIsSelected, applies
    // the unselected look and raises the event. In the popup that event reaches CostFilterUpdated,
    // which refills the list.
    SetIsSelected(false);
}

void TableFilterChips::WhenEnabled()
{
    if (buttonSelect)
        _onClick = buttonSelect->OnClick.Subscribe([this] { SetIsSelected(!_isSelected); });
}

void TableFilterChips::SetIsSelected(bool selected)
{
    // An unchanged state raises no event, so clearing chips that are already clear causes no extra
    // refills.
    if (selected == _isSelected)
        return;
    _isSelected = selected;
    if (selectedImage) {
        // Two quick clicks would otherwise leave two colour tweens pulling the same image in
        // opposite directions.
        UiTweens::Stop(selectedImage.Get());
        UiTweens::Colour(selectedImage.Get(), selected ? Color { 1, 1, 1, 1 } : Color { 1, 1, 1, 0 }, 0.25f);
    }
    if (textCost)
        textCost->SetColor(selected ? LobbyPalette::Ink : LobbyPalette::Cream);
    // Raised last, so a listener that reads IsSelected sees the new state.
    onSelectionChanged.Raise(Cost, selected);
}

void FilterCheckbox::WhenEnabled()
{
    if (button)
        _onClick = button->OnClick.Subscribe([this] {
            // The event comes from the click and not from SetIsSelected. The popup can thus set
            // the tick to match the filter without starting AllCostsToggled and looping back.
            SetIsSelected(!_isSelected);
            onSelectionChanged.Raise(_isSelected);
        });
}

void FilterCheckbox::SetIsSelected(bool selected)
{
    _isSelected = selected;
    Helpers::SetActive(checkedImage.Get(), selected);
}

// ---------------------------------------------------------------- list area

void LobbyTableScroller::WhenEnabled()
{
    _subscriptions += LobbyManager::OnTablesUpdated.Subscribe([this] { TablesUpdated(); });
    // Costs chosen in the former saloon need not exist in the new one, so the filter is cleared.
    // Clearing the scroll flag lets the next table update fill the list directly instead of
    // raising the banner.
    _subscriptions += LobbyManager::OnJoinedSaloon.Subscribe([this] {
        _scrollerNotOnTop = false;
        ResetFilters();
    });
    _subscriptions += LobbyActionDispatcher::WhenTableListNeedsRefresh.Subscribe([this] {
        if (tableListScrollerController && tableListScrollerController->scroller)
            tableListScrollerController->scroller->SetScrollPosition(0);
        // Marks the list as being at the top before the request goes out, so the update that
        // follows is shown at once.
        _scrollerNotOnTop = false;
        if (auto* lobby = LobbyManager::Instance())
            LobbyServices::GetTableList(lobby->CurrentSaloon.get());
    });
    // This flag decides in TablesUpdated between a refill and the banner; position 0 counts as the
    // top.
    if (tableListScrollerController && tableListScrollerController->scroller)
        _subscriptions += tableListScrollerController->scroller->OnScrolled.Subscribe(
            [this](float position) { _scrollerNotOnTop = position > 0; });
    if (loadNewTables)
        _subscriptions += loadNewTables->OnClick.Subscribe([this] {
            ToggleNewTablesAvailable(false, true);
            FillTables();
        });
}

void LobbyTableScroller::WhenAddedToScene()
{
    // Ends with paddings of 25 and 50: hiding the banner sets the bottom, and the empty filter
    // sets the top. No rows are filled here.
    _scrollerNotOnTop = false;
    ToggleNewTablesAvailable(false, false);
    if (tableListScrollerController && tableListScrollerController->scroller)
        tableListScrollerController->scroller->SetScrollPosition(0);
    ResetFilters();
}

void LobbyTableScroller::WhenDisabled()
{
    _subscriptions.Reset();
    _scrollerNotOnTop = false;
    ToggleNewTablesAvailable(false, false);
    // Cleared directly, without raising OnFiltersUpdated, unlike ResetFilters.
    _costFilter.clear();
}

void LobbyTableScroller::TablesUpdated()
{
    // Refilling while the player is further down would move the rows being read, so in that case
    // the banner offers the refill instead.
    if (!_scrollerNotOnTop) {
        FillTables();
        ToggleNewTablesAvailable(false, true);
        return;
    }
    // Tables of other costs do not bring up the banner. With the filter {500}, a list holding just
    // tables of 1000 hides it.
    ToggleNewTablesAvailable(AnyTablePasses(), true);
}

bool LobbyTableScroller::AnyTablePasses() const
{
    auto* lobby = LobbyManager::Instance();
    if (!lobby)
        return false;
    // An empty filter means no restriction, the same rule as in FillTables; the two must stay in
    // step or the banner could promise tables that the refill leaves out.
    return std::any_of(lobby->Tables().begin(), lobby->Tables().end(),
        [this](const TableData& table) { return _costFilter.empty() || _costFilter.contains(table.Cost); });
}

// Rebuilds the list from LobbyManager's tables and the current filter. Without a lobby it still
// runs and fills an empty list.
void LobbyTableScroller::FillTables()
{
    auto* lobby = LobbyManager::Instance();
    RefreshSummary();
    std::vector<TableData> tables;
    if (lobby)
        for (const auto& table : lobby->Tables())
            if (_costFilter.empty() || _costFilter.contains(table.Cost))
                tables.push_back(table);
    if (tableListScrollerController)
        tableListScrollerController->FillData(std::move(tables));
    // After a refill the list counts as being at the top, so later updates flow straight in until
    // the player scrolls again.
    _scrollerNotOnTop = false;
}

// Clears the filter and tells listeners, but leaves the shown rows as they are. A caller that
// wants the unfiltered list must call FillTables afterwards, as AllCostsToggled does.
void LobbyTableScroller::ResetFilters()
{
    _costFilter.clear();
    RefreshSummary();
    OnFiltersUpdated.Raise(_costFilter);
}

void LobbyTableScroller::CostFilterUpdated(int64_t cost, bool enabled)
{
    // Costs are held in a set, so adding one twice or removing an absent one changes nothing.
    if (enabled)
        _costFilter.insert(cost);
    else
        _costFilter.erase(cost);
    OnFiltersUpdated.Raise(_costFilter);
    FillTables();
}

// Empties the rows and keeps the cost filter.
void LobbyTableScroller::Reset()
{
    if (tableListScrollerController)
        tableListScrollerController->Reset();
}

void LobbyTableScroller::RefreshSummary()
{
    if (!summaryGroup)
        return;
    // A fade still running would raise the alpha again after it is set to 0 below.
    UiTweens::Stop(summaryGroup.Get());
    if (_costFilter.empty()) {
        summaryGroup->SetAlpha(0);
        // The summary line owns the top padding, 25 without it and 150 with it, and passes the
        // bottom through unchanged because the banner owns that one.
        SetPadding(25, _bottomPadding);
        return;
    }
    UiTweens::Fade(summaryGroup.Get(), 1, 0.5f);
    std::vector<std::string> costs;
    // The set is sorted, so costs are listed from lowest to highest whatever order they were
    // chosen in.
    for (int64_t cost : _costFilter)
        costs.push_back(Helpers::ToCurrencyWithK(cost));
    if (textFilterSummary)
        textFilterSummary->SetText(engine::Localization::Get("Lobby.ShowingTablesWithFilters", { Helpers::Entries(costs, ", ") }));
    SetPadding(150, _bottomPadding);
}

void LobbyTableScroller::ToggleNewTablesAvailable(bool visible, bool animated)
{
    if (!bannerGroup)
        return;
    auto* banner = bannerGroup->Owner();
    if (visible) {
        SetPadding(_topPadding, 150);
        // Repeated updates with the banner fully shown do not restart its fade; one that is hidden
        // or partly faded continues to full.
        if (!banner->ActiveSelf() || bannerGroup->Alpha() < 1) {
            UiTweens::Stop(bannerGroup.Get());
            banner->SetActive(true);
            UiTweens::Fade(bannerGroup.Get(), 1, 0.5f);
        }
        return;
    }
    UiTweens::Stop(bannerGroup.Get());
    if (animated && banner->ActiveSelf()) {
        // The callback holds a handle and tests it, because the banner may be destroyed before the
        // fade ends.
        AnimationHelpers::Disappear(bannerGroup.Get(), 0, 0.4f).OnComplete([group = bannerGroup] {
            if (group)
                group->Owner()->SetActive(false);
        });
    } else {
        bannerGroup->SetAlpha(0);
        banner->SetActive(false);
    }
    // The list takes back the space at once, without waiting for the banner's fade.
    SetPadding(_topPadding, 50);
}

// The list's paddings move the edges of its view inside the list area.
void LobbyTableScroller::SetPadding(float top, float bottom)
{
    _topPadding = top;
    _bottomPadding = bottom;
    if (!listView)
        return;
    // For a view stretched over its parent with a central pivot, paddings of 25 and 50 make it 75
    // shorter and move its centre up by 12.5, which puts the edges 25 from the top and 50 from the
    // bottom.
    listView->SetSizeDelta({ 0, -(top + bottom) });
    listView->SetAnchoredPosition({ 0, (bottom - top) / 2 });
}

// ---------------------------------------------------------------- popup

void LobbyTableScrollerPopup::WhenEnabled()
{
    _subscriptions += LobbyManager::OnJoinedSaloon.Subscribe([this] {
        if (auto* lobby = LobbyManager::Instance())
            SetCurrentSaloon(lobby->CurrentSaloon);
    });
    // Keeps the tick in line with the filter: ticked when no cost is chosen, clear as soon as one
    // is.
    _subscriptions += LobbyTableScroller::OnFiltersUpdated.Subscribe([this](const std::set<int64_t>& filter) {
        if (tableFilterAll)
            tableFilterAll->SetIsSelected(filter.empty());
    });
    if (tableFilterAll)
        _subscriptions += tableFilterAll->onSelectionChanged.Subscribe([this](bool ticked) { AllCostsToggled(ticked); });
    if (buttonClose)
        _subscriptions += buttonClose->OnClick.Subscribe([this] { Hide(); });
    if (buttonNext)
        _subscriptions += buttonNext->OnClick.Subscribe([this] { Next(); });
    if (buttonPrev)
        _subscriptions += buttonPrev->OnClick.Subscribe([this] { Previous(); });
}

void LobbyTableScrollerPopup::WhenAddedToScene()
{
    SetIsChangingSaloon(true);
    // A closing still under way must not close the popup that opens again.
    UiTweens::Stop(canvasGroup.Get());
    UiTweens::Stop(header.Get());
    // Both tweens below start from these values, so reopening plays the full opening even if a
    // closing was cut short.
    canvasGroup->SetAlpha(0);
    header->SetLocalScale({ 0, 0, 0 });
    UiTweens::Fade(canvasGroup.Get(), 1, 0.5f).SetEase(engine::Ease::OutQuart);
    UiTweens::Scale(header.Get(), 1, 0.25f).SetEase(engine::Ease::OutBack).SetDelay(0.1f);
    // Needed apart from the rebuild, since UpdateSaloonDetails returns before touching the chips
    // when there is no saloon.
    DestroyCostChips();
    auto* lobby = LobbyManager::Instance();
    SetCurrentSaloon(lobby ? lobby->CurrentSaloon : nullptr);
    if (tableFilterAll)
        tableFilterAll->SetIsSelected(true);
}

void LobbyTableScrollerPopup::WhenDisabled()
{
    _subscriptions.Reset();
    // The polling routine holds a plain pointer to this popup, so it must end before the popup can
    // go away.
    StopPolling();
    DestroyCostChips();
}

// Completes a change of saloon. The saloon is stored first because the buttons, details, chips and
// polling started below all read it.
void LobbyTableScrollerPopup::SetCurrentSaloon(const SaloonRef& saloon)
{
    _currentSaloon = saloon;
    RefreshNextPrevButtonStates();
    UpdateSaloonDetails();
    // Drops the former saloon's rows, which would otherwise stay under the new name until its
    // tables arrive.
    if (lobbyTableScroller)
        lobbyTableScroller->Reset();
    SetIsChangingSaloon(false);
    Helpers::SetActive(lobbyTableScroller.Get(), true);
    RestartPolling();
}

void LobbyTableScrollerPopup::SetIsChangingSaloon(bool changing)
{
    _isChangingSaloon = changing;
    RefreshNextPrevButtonStates();
    ToggleSaloonLoading(changing);
}

void LobbyTableScrollerPopup::RefreshNextPrevButtonStates()
{
    // Both buttons are locked during a change, so a second press cannot send another join request
    // before the first is answered. At either end of the saloon order the missing neighbour
    // disables its button.
    if (buttonNext)
        buttonNext->SetInteractable(!_isChangingSaloon && _currentSaloon && _currentSaloon->NextSaloon());
    if (buttonPrev)
        buttonPrev->SetInteractable(!_isChangingSaloon && _currentSaloon && _currentSaloon->PrevSaloon());
}

engine::Color LobbyTableScrollerPopup::GlowColour(int32_t saloonId) const
{
    if (glowsColors.empty())
        return LobbyPalette::SaloonColour(saloonId);
    const int last = int(glowsColors.size()) - 1;
    // Ids count from 1 and the colours from 0. With three colours, id 5 gives index 4 and is
    // clamped to 2, and id 0 gives -1 and is clamped to 0; both log a warning.
    const int index = saloonId - 1;
    if (index < 0 || index > last)
        engine::Debug::LogWarning("No glow colour for saloon " + std::to_string(saloonId) + "; the nearest is used");
    return glowsColors[size_t(std::clamp(index, 0, last))];
}

void LobbyTableScrollerPopup::UpdateSaloonDetails()
{
    if (!_currentSaloon)
        return;
    textSaloonName->SetText(_currentSaloon->Name);
    textSaloonBets->SetText(Helpers::ToCurrencyWithK(_currentSaloon->TableMin) + " - " + Helpers::ToCurrencyWithK(_currentSaloon->TableMax));
    if (scrollerGlow)
        scrollerGlow->SetColor(GlowColour(_currentSaloon->Id));
    RebuildCostChips();
}

void LobbyTableScrollerPopup::DestroyCostChips()
{
    if (filterCostContainer)
        Helpers::DestroyChildren(filterCostContainer.Get());
}

// Expects a current saloon, which UpdateSaloonDetails has checked.
void LobbyTableScrollerPopup::RebuildCostChips()
{
    DestroyCostChips();
    if (!filterCostContainer)
        return;
    // The chips are 96 wide, so the first centre is at half a width and a step of 108 leaves 12
    // between neighbours: 48, 156, 264.
    float x = 48;
    for (const auto& gameTemplate : _currentSaloon->GameTemplates()) {
        auto* chip = TableFilterChips::Create(filterCostContainer.Get(), gameTemplate->Cost);
        engine::RectTransform::Of(chip->Owner())->SetAnchoredPosition({ x, 0 });
        x += 108;
        _subscriptions += chip->onSelectionChanged.Subscribe([this](int64_t cost, bool selected) {
            if (lobbyTableScroller)
                lobbyTableScroller->CostFilterUpdated(cost, selected);
        });
    }
}

// Unticking the box by hand leaves chips and filter alone.
void LobbyTableScrollerPopup::AllCostsToggled(bool ticked)
{
    if (!ticked)
        return;
    if (filterCostContainer)
        for (auto* chip : filterCostContainer->GetComponentsInChildren<TableFilterChips>())
            chip->SetIsSelected(false);
    if (lobbyTableScroller) {
        // Covers the case where no chip was selected and hence none raised an event.
        lobbyTableScroller->ResetFilters();
        lobbyTableScroller->FillTables();
    }
}

namespace {

// Sends a request first and waits afterwards, so a restart fetches the list without delay. The
// loop has no exit of its own and ends through the token given to the wait.
engine::Task<> PollTableList(LobbyTableScrollerPopup* popup, engine::CancellationToken token)
{
    while (true) {
        // Read anew in each round, so a request goes to the saloon that is current at that moment.
        const SaloonRef& saloon = popup->CurrentSaloon();
        LobbyServices::GetTableList(saloon.get());
        co_await engine::Delay(LobbyTableScrollerPopup::RefreshTableInterval, token);
    }
}

}

void LobbyTableScrollerPopup::RestartPolling()
{
    // Stopping first keeps a second loop from running beside the old one.
    StopPolling();
    _polling = engine::Routines::Start([this](engine::CancellationToken token) { return PollTableList(this, token); }, "TableListPolling");
}

void LobbyTableScrollerPopup::StopPolling()
{
    if (_polling.IsValid())
        engine::Routines::Stop(_polling);
    // Clearing the handle lets StopPolling be called again without stopping the same routine
    // twice.
    _polling = {};
}

void LobbyTableScrollerPopup::ToggleSaloonLoading(bool pending)
{
    if (headerGroup)
        headerGroup->SetAlpha(pending ? 0.8f : 1);
    if (!saloonLoadingScreen)
        return;
    if (pending) {
        AnimationHelpers::Appear(saloonLoadingScreen.Get(), 1, 0.4f);
        return;
    }
    // Stops an appearance still under way, so it cannot work against the fade-out.
    UiTweens::Stop(saloonLoadingScreen.Get());
    AnimationHelpers::Disappear(saloonLoadingScreen.Get(), 0, 0.4f).OnComplete([screen = saloonLoadingScreen] {
        // The alpha is tested because the screen may have been asked for again in the meantime;
        // one that is visible must stay active.
        if (screen && screen->Alpha() <= 0)
            screen->Owner()->SetActive(false);
    });
}

void LobbyTableScrollerPopup::Next()
{
    if (!_currentSaloon || !_currentSaloon->NextSaloon())
        return;
    if (lobbyTableScroller)
        lobbyTableScroller->Reset();
    // The change stays pending until OnJoinedSaloon brings the new saloon to SetCurrentSaloon,
    // which unlocks the buttons and removes the loading screen.
    SetIsChangingSaloon(true);
    LobbyServices::JoinSaloon(_currentSaloon->NextSaloon()->Id);
}

void LobbyTableScrollerPopup::Previous()
{
    // Guards the read of the neighbour's id below, even if the method is called other than through
    // the button.
    if (!_currentSaloon || !_currentSaloon->PrevSaloon())
        return;
    SetIsChangingSaloon(true);
    LobbyServices::JoinSaloon(_currentSaloon->PrevSaloon()->Id);
}

void LobbyTableScrollerPopup::Hide()
{
    if (lobbyTableScroller)
        lobbyTableScroller->Reset();
    UiTweens::Stop(header.Get());
    // Closes in sequence: the header shrinks, the popup fades, then its object is switched off.
    // The callbacks hold a handle because the popup may be destroyed between the steps.
    UiTweens::Scale(header.Get(), 0, 0.25f).SetEase(engine::Ease::InBack).OnComplete([popup = engine::Handle<LobbyTableScrollerPopup>(this)] {
        if (!popup)
            return;
        UiTweens::Fade(popup->canvasGroup.Get(), 0, 0.25f).SetEase(engine::Ease::OutQuart).OnComplete([popup] {
            if (!popup)
                return;
            popup->Owner()->SetActive(false);
            // Raised after the object is inactive, so listeners find the popup already closed.
            popup->OnHidden.Raise();
        });
    });
}

}
