/*
 * Shows a long list with only as many cells as the view needs. ReloadData measures all rows into
 * _sizes and _offsets, sizes the scrolled container and sets the position; after that each scroll
 * change leads to RefreshVisible, which recycles cells that left the view and asks the delegate
 * for those that entered. The delegate normally calls back into GetCellView, which takes a cell
 * from the pool before making a new one. Row sizes and count are read only in ReloadData, so
 * changed data needs another call to it.
 */
#include "engine/ui/ListScroller.h"

#include "engine/GameObject.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>

namespace engine {

void ListScroller::Awake()
{
    RectTransform::Of(Owner());
    ScrollRect* scroll = GetComponent<ScrollRect>();
    if (!scroll)
        scroll = Owner()->AddComponent<ScrollRect>();
    if (!scroll->Content())
        scroll->SetContent(RectTransform::CreateObject("Container", Owner()));
    _container = scroll->Content();
    // Cells are refreshed before OnScrolled is raised, so a listener can already look up the rows
    // for the new position.
    _scrollListener = scroll->OnValueChanged.Subscribe([this](Vector2) {
        RefreshVisible();
        OnScrolled.Raise(ScrollPosition());
    });
}

ScrollRect* ListScroller::GetScrollRect() const
{
    return GetComponent<ScrollRect>();
}

float ListScroller::ViewLength() const
{
    ScrollRect* scroll = GetScrollRect();
    if (!scroll)
        return 0;
    Rect view = scroll->ViewBounds();
    return Vertical() ? view.height : view.width;
}

void ListScroller::Measure()
{
    _sizes.clear();
    _offsets.clear();
    int count = _delegate ? std::max(0, _delegate->GetNumberOfCells(*this)) : 0;
    float offset = 0;
    // _offsets and _sizes stay equal in length, one entry per row. Sizes 40, 60 and 40 with
    // spacing 10 give offsets 0, 50 and 120; the list is then 160 long, as no gap follows the last
    // row.
    for (int i = 0; i < count; ++i) {
        float size = std::max(0.0f, _delegate->GetCellViewSize(*this, i));
        _offsets.push_back(offset);
        _sizes.push_back(size);
        offset += size + _spacing;
    }
}

void ListScroller::PlaceContainer()
{
    RectTransform* container = _container.Get();
    if (!container)
        return;
    float length = _sizes.empty() ? 0 : _offsets.back() + _sizes.back();
    if (Vertical()) {
        // The container stretches across the view and has its length set along the scroll axis.
        // Its pivot is on the start edge, so a change of length moves only the far end.
        container->SetAnchors({ 0, 1 }, { 1, 1 });
        container->SetPivot({ 0.5f, 1 });
        container->SetSizeDelta({ 0, length });
    } else {
        container->SetAnchors({ 0, 0 }, { 0, 1 });
        container->SetPivot({ 0, 0.5f });
        container->SetSizeDelta({ length, 0 });
    }
}

// The index must lie within the last measurement, as it is used on both arrays unchecked.
void ListScroller::PlaceCell(ListCellView& cell, int dataIndex)
{
    auto* rect = RectTransform::Of(cell.Owner());
    float offset = _offsets[size_t(dataIndex)];
    float size = _sizes[size_t(dataIndex)];
    // Offsets grow downwards while y grows upwards, hence the minus sign.
    if (Vertical())
        rect->Place({ 0, 1 }, { 0, -offset }, { 0, size }, { 0.5f, 1 });
    else
        rect->Place({ 0, 0 }, { offset, 0 }, { size, 0 }, { 0, 0.5f });
    // Done after Place, which is given a single start corner as anchor; spreading the anchors
    // makes the cell span the container's other axis.
    if (Vertical())
        rect->SetAnchors({ 0, 1 }, { 1, 1 });
    else
        rect->SetAnchors({ 0, 0 }, { 0, 1 });
    rect->SetLocalScale({ 1, 1, 1 });
    cell._dataIndex = dataIndex;
    cell._cellIndex = dataIndex;
}

// The identifier is left in place, as GetCellView finds a pooled cell by it. The indices go back
// to -1 until PlaceCell sets them again, so a delegate filling a pooled cell must use the index it
// was passed.
void ListScroller::Recycle(ListCellView* cell)
{
    if (!cell)
        return;
    cell->Owner()->SetActive(false);
    cell->_dataIndex = cell->_cellIndex = -1;
    _pool.emplace_back(cell);
}

ListCellView* ListScroller::GetCellView(const std::string& identifier, const CellFactory& create)
{
    // Handles whose cell is gone are dropped first, so the loop below can use each cell without a
    // null check.
    std::erase_if(_pool, [](const Handle<ListCellView>& handle) { return !handle; });
    for (auto it = _pool.begin(); it != _pool.end(); ++it) {
        ListCellView* cell = it->Get();
        if (cell->CellIdentifier() != identifier)
            continue;
        // The cell leaves the pool before it is activated, so nothing run by the activation can be
        // handed the same cell.
        _pool.erase(it);
        cell->Owner()->SetActive(true);
        return cell;
    }
    ListCellView* cell = create ? create(_container ? _container->Owner() : Owner()) : nullptr;
    // The identifier is stamped on here, which is what lets the cell be found again once it is
    // recycled.
    if (cell)
        cell->_identifier = identifier;
    return cell;
}

void ListScroller::RefreshVisible()
{
    // Scrolling from within a delegate call would come back here while _active is being rebuilt;
    // the flag makes such a nested call do nothing.
    if (_refreshing || !_delegate)
        return;
    _refreshing = true;
    float start = ScrollPosition();
    float end = start + ViewLength();
    auto visible = [&](int index) {
        float from = _offsets[size_t(index)];
        // A row that merely touches an edge is out of view. With rows at 0 to 40, 50 to 110 and
        // 120 to 160, a view from 40 to 120 shows only the middle one.
        return from + _sizes[size_t(index)] > start && from < end;
    };
    // Leaving cells are recycled before new rows are filled, so the second loop can reuse them at
    // once.
    std::vector<ActiveCell> kept;
    for (auto& active : _active) {
        if (!active.view)
            continue;
        // The count is tested first because visible() indexes the arrays directly.
        if (active.dataIndex < NumberOfCells() && visible(active.dataIndex))
            kept.push_back(std::move(active));
        else
            Recycle(active.view.Get());
    }
    _active = std::move(kept);
    for (int index = 0; index < NumberOfCells(); ++index) {
        if (!visible(index))
            continue;
        bool shown = std::any_of(_active.begin(), _active.end(), [index](const ActiveCell& a) { return a.dataIndex == index; });
        if (shown)
            continue;
        ListCellView* cell = _delegate->GetCellView(*this, index, index);
        // A row left empty is not recorded as active, so the delegate is asked for it again at the
        // next refresh.
        if (!cell)
            continue;
        PlaceCell(*cell, index);
        _active.push_back({ index, cell });
    }
    _refreshing = false;
}

void ListScroller::ReloadData(float scrollPositionFactor)
{
    for (auto& active : _active)
        Recycle(active.view.Get());
    _active.clear();
    // The order matters: the container's length and ScrollSize both come from the new measurement.
    // For a length of 1000 and a view of 400, a factor of 0.5 scrolls to 300.
    Measure();
    PlaceContainer();
    SetScrollPosition(std::clamp(scrollPositionFactor, 0.0f, 1.0f) * ScrollSize());
    RefreshVisible();
}

void ListScroller::RefreshActiveCellViews()
{
    // Loops over a separate list of pointers, so _active may change while a cell redraws itself.
    for (auto* cell : ActiveCellViews())
        cell->RefreshCellView();
}

float ListScroller::ScrollSize() const
{
    float length = _sizes.empty() ? 0 : _offsets.back() + _sizes.back();
    return std::max(0.0f, length - ViewLength());
}

float ListScroller::ScrollPosition() const
{
    ScrollRect* scroll = GetScrollRect();
    if (!scroll)
        return 0;
    float size = ScrollSize();
    // The vertical normalized position is 1 at the top, so it is flipped to count from the start:
    // 0.75 with a scroll size of 600 gives 150. Clamping reports a position beyond either end as
    // that end.
    float normalized = Vertical() ? 1 - scroll->VerticalNormalizedPosition() : scroll->HorizontalNormalizedPosition();
    return std::clamp(normalized, 0.0f, 1.0f) * size;
}

float ListScroller::NormalizedScrollPosition() const
{
    float size = ScrollSize();
    return size > 0 ? ScrollPosition() / size : 0;
}

void ListScroller::SetScrollPosition(float position)
{
    ScrollRect* scroll = GetScrollRect();
    if (!scroll)
        return;
    float size = ScrollSize();
    // A list that fits its view has nothing to scroll and would divide by zero, so it goes to the
    // start.
    float normalized = size > 0 ? std::clamp(position / size, 0.0f, 1.0f) : 0;
    if (Vertical())
        scroll->SetVerticalNormalizedPosition(1 - normalized);
    else
        scroll->SetHorizontalNormalizedPosition(normalized);
    // Refreshes directly, so the cells match on return whether or not the scroll rect reported a
    // change.
    RefreshVisible();
}

void ListScroller::JumpToDataIndex(int dataIndex)
{
    // An index outside the list is ignored. Near the end the position is clamped: a row at 900
    // with a scroll size of 600 scrolls to 600.
    if (dataIndex >= 0 && dataIndex < NumberOfCells())
        SetScrollPosition(_offsets[size_t(dataIndex)]);
}

std::vector<ListCellView*> ListScroller::ActiveCellViews() const
{
    std::vector<ListCellView*> cells;
    for (const auto& active : _active)
        if (ListCellView* cell = active.view.Get())
            cells.push_back(cell);
    // _active holds kept cells first and new ones after them, so scrolling back leaves it out of
    // row order.
    std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->DataIndex() < b->DataIndex(); });
    return cells;
}

}
