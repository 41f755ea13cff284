/*
 * Declares the pieces of the open-table popup, from a single seat up to the popup itself. Control
 * runs downwards: the popup drives the list area, which hands filtered tables to the controller,
 * which serves rows to the scroller as cells of two table items. Choices run upwards through
 * events: chips and checkbox report to the popup, which changes the filter held by the list area.
 * Widgets are public handles that must be assigned from outside before the components are used.
 */
#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/ui/ListScroller.h"
#include "lobby/LobbyRecords.h"
#include "table/model/TableData.h"
#include "ui/IStartable.h"

#include <set>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}

namespace qb {

class FacebookImageLoader;

// One seat of a listed table: a player's name and picture, or "Empty".
class SaloonTableAvatar final : public engine::Component {
public:
    void Reset();
    void SetPlayer(const Player& player);

    engine::Handle<engine::Text> textName;
    // Holds picture and initial together, so one switch hides both for an empty seat.
    engine::Handle<engine::GameObject> imageContainer;
    engine::Handle<FacebookImageLoader> imageAvatar;
    engine::Handle<engine::Text> textInitial;
};

// One listed table: cost, target, jokers, two seats and a join button.
class SaloonTableItem final : public engine::Component {
public:
    void SetData(const std::optional<TableData>& table);
    // Empty before the first SetData and after one without a table.
    const std::optional<TableData>& Data() const { return _table; }

    engine::Handle<SaloonTableAvatar> saloonTableAvatar0;
    engine::Handle<SaloonTableAvatar> saloonTableAvatar1;
    engine::Handle<engine::Text> textTableCost;
    engine::Handle<engine::Text> textTarget;
    engine::Handle<engine::Image> tableBg;
    // Shown just while the table can be joined; disabledTable takes its place otherwise.
    engine::Handle<engine::Button> buttonJoin;
    // Covers the whole card and stays clickable in either state, which is why Join tests for a
    // free seat itself.
    engine::Handle<engine::Button> buttonMain;
    engine::Handle<engine::GameObject> jokerIcon;
    engine::Handle<engine::GameObject> disabledTable;

protected:
    void OnEnable() override;
    void OnDisable() override { _subscriptions.Reset(); }

private:
    void Join();

    // A copy, so it outlives a refill of the rows it came from.
    std::optional<TableData> _table;
    engine::SubscriptionSet _subscriptions;
};

// A row cell of the recycling list: two tables side by side.
class SaloonTableItemPair final : public engine::ListCellView {
public:
    void SetData(const TableDataTuple& row);

    engine::Handle<SaloonTableItem> left;
    engine::Handle<SaloonTableItem> right;

    static SaloonTableItemPair* Create(engine::GameObject* container, float rowHeight);
};

// The list's data source: sorts the tables and pairs them into rows.
class LobbyTableListScrollerController final : public engine::Component, public engine::IListScrollerDelegate {
public:
    // The key under which the list asks for cells; one is enough because all rows have the same
    // layout.
    static constexpr const char* CellIdentifier = "TablePair";

    // Waiting tables before running ones, then those with a free seat, then the fuller.
    static bool ListsBefore(const TableData& a, const TableData& b);
    static std::vector<TableDataTuple> Pair(const std::vector<TableData>& tables);

    // Takes the tables by value because it sorts them in place.
    void FillData(std::vector<TableData> tables);
    void Reset();
    // Without a value before the first fill and after Reset; an empty vector means a fill that had
    // no tables.
    const std::optional<std::vector<TableDataTuple>>& Rows() const { return _rows; }

    engine::Handle<engine::ListScroller> scroller;
    // Serves both as the height the scroller reserves and as the height a new row is built with,
    // so the two agree. At 170 it leaves 20 around items 150 high.
    float cellSize { 170 };

    int GetNumberOfCells(engine::ListScroller&) override { return _rows ? int(_rows->size()) : 0; }
    float GetCellViewSize(engine::ListScroller&, int) override { return cellSize; }
    engine::ListCellView* GetCellView(engine::ListScroller& list, int dataIndex, int cellIndex) override;

protected:
    void OnDestroy() override;

private:
    std::optional<std::vector<TableDataTuple>> _rows;
};

// One cost chip of the filter.
class TableFilterChips final : public IStartable {
public:
    // Carries the cost and the new state. Raised on a real change, whether by click or by code.
    engine::Event<int64_t, bool> onSelectionChanged;

    // Must be set before the chip starts, as its label is written then.
    int64_t Cost { 0 };
    bool IsSelected() const { return _isSelected; }
    void SetIsSelected(bool selected);

    engine::Handle<engine::Text> textCost;
    engine::Handle<engine::Image> selectedImage;
    engine::Handle<engine::Button> buttonSelect;

    static TableFilterChips* Create(engine::GameObject* parent, int64_t cost);

protected:
    void WhenAwake() override {}
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _onClick.Reset(); }

private:
    // Starts as true so that the first SetIsSelected(false), made on start, counts as a change and
    // sets the unselected look.
    bool _isSelected { true };
    bool _firstShown { false };
    engine::Subscription _onClick;
};

// The all-costs checkbox.
class FilterCheckbox final : public IStartable {
public:
    // Raised by a click, after the tick has changed; SetIsSelected stays silent.
    engine::Event<bool> onSelectionChanged;

    bool IsSelected() const { return _isSelected; }
    // Shows or hides the tick only.
    void SetIsSelected(bool selected);

    engine::Handle<engine::GameObject> checkedImage;
    engine::Handle<engine::Button> button;

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    // Applies the stored state to the tick image, which may have been built with a different
    // visibility.
    void WhenAddedToScene() override { SetIsSelected(_isSelected); }
    void WhenEnabled() override;
    void WhenDisabled() override { _onClick.Reset(); }

private:
    bool _isSelected { false };
    engine::Subscription _onClick;
};

// The list area: the cost filter, its summary line, the new-tables banner and refills.
class LobbyTableScroller final : public IStartable {
public:
    // Static, so listeners need no list instance, and a change in one instance reaches the
    // listeners of all of them.
    static inline engine::Event<const std::set<int64_t>&> OnFiltersUpdated;

    void FillTables();
    void ResetFilters();
    void CostFilterUpdated(int64_t cost, bool enabled);
    // Empties the list but keeps the filter; ResetFilters does the reverse.
    void Reset();
    // Also sets the bottom padding, 150 with the banner and 50 without, and keeps the top one.
    void ToggleNewTablesAvailable(bool visible, bool animated);
    const std::set<int64_t>& CostFilter() const { return _costFilter; }
    bool ScrollerNotOnTop() const { return _scrollerNotOnTop; }

    engine::Handle<LobbyTableListScrollerController> tableListScrollerController;
    engine::Handle<engine::RectTransform> listView;
    engine::Handle<engine::Button> loadNewTables;
    engine::Handle<engine::CanvasGroup> bannerGroup;
    engine::Handle<engine::CanvasGroup> summaryGroup;
    engine::Handle<engine::Text> textFilterSummary;

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    void TablesUpdated();
    void RefreshSummary();
    bool AnyTablePasses() const;
    void SetPadding(float top, float bottom);

    // The chosen costs; empty means that tables of any cost are shown.
    std::set<int64_t> _costFilter;
    // True while the list is scrolled away from position 0; updates then raise the banner instead
    // of replacing the rows.
    bool _scrollerNotOnTop { false };
    // Both paddings are remembered because summary and banner each change one side and must pass
    // on the other. The defaults match the state with neither shown.
    float _topPadding { 25 };
    float _bottomPadding { 50 };
    engine::SubscriptionSet _subscriptions;
};

// The open-table popup of the joined saloon: its header with previous and next, the cost
// chips, the list and the polling of the table list while it is shown.
class LobbyTableScrollerPopup final : public IStartable {
public:
    // The wait between two table list requests, counted from the sending of the first.
    static constexpr double RefreshTableInterval = 5;

    engine::Event<> OnHidden;

    const SaloonRef& CurrentSaloon() const { return _currentSaloon; }
    // Also ends a pending change, clears the rows and restarts the polling.
    void SetCurrentSaloon(const SaloonRef& saloon);
    bool IsChangingSaloon() const { return _isChangingSaloon; }
    void SetIsChangingSaloon(bool changing);
    // Returns at once; the popup is inactive when OnHidden is raised, after both closing tweens.
    void Hide();
    void Next();
    void Previous();
    // The glow of a saloon: one colour per id; an id outside the table takes the nearest.
    engine::Color GlowColour(int32_t saloonId) const;

    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<engine::RectTransform> header;
    engine::Handle<engine::CanvasGroup> headerGroup;
    engine::Handle<engine::Button> buttonClose;
    engine::Handle<engine::Button> buttonNext;
    engine::Handle<engine::Button> buttonPrev;
    engine::Handle<engine::Text> textSaloonName;
    engine::Handle<engine::Text> textSaloonBets;
    engine::Handle<LobbyTableScroller> lobbyTableScroller;
    engine::Handle<engine::CanvasGroup> saloonLoadingScreen;
    // Indexed by saloon id minus 1. When empty, the palette's saloon colour is used.
    std::vector<engine::Color> glowsColors;
    engine::Handle<engine::Image> scrollerGlow;
    engine::Handle<engine::GameObject> filterCostContainer;
    engine::Handle<FilterCheckbox> tableFilterAll;

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    void RefreshNextPrevButtonStates();
    void UpdateSaloonDetails();
    void RebuildCostChips();
    void DestroyCostChips();
    void RestartPolling();
    void StopPolling();
    void AllCostsToggled(bool ticked);
    void ToggleSaloonLoading(bool pending);

    SaloonRef _currentSaloon;
    // Set while a join is awaited; keeps the next and previous buttons locked.
    bool _isChangingSaloon { false };
    engine::RoutineHandle _polling;
    // Also takes the subscriptions to the cost chips, so they end together with the popup's own on
    // disabling.
    engine::SubscriptionSet _subscriptions;
};

}
