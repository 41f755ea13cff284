#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class ListScroller;
class ScrollRect;

// A row of a recycling list. The list keeps it while its row is visible and reuses it
// for another row once it scrolls out; its data source fills it each time.
class ListCellView : public Component {
public:
    const std::string& CellIdentifier() const { return _identifier; }
    int DataIndex() const { return _dataIndex; }
    int CellIndex() const { return _cellIndex; }
    // Called by RefreshActiveCellViews; a cell redraws itself from its row here.
    virtual void RefreshCellView() {}

private:
    friend class ListScroller;
    std::string _identifier;
    int _dataIndex { -1 };
    int _cellIndex { -1 };
};

// What a recycling list asks its data source.
class IListScrollerDelegate {
public:
    virtual ~IListScrollerDelegate() = default;
    virtual int GetNumberOfCells(ListScroller& scroller) = 0;
    virtual float GetCellViewSize(ListScroller& scroller, int dataIndex) = 0;
    // A filled cell for the row, normally from scroller.GetCellView; none leaves the row empty.
    virtual ListCellView* GetCellView(ListScroller& scroller, int dataIndex, int cellIndex) = 0;
};

// A list view over a ScrollRect on the same object that makes cells only for the rows in
// view, recycling those that leave it. Rows run from the top (vertical) or the left
// (horizontal); the scroll position is the distance scrolled from that start.
class ListScroller final : public Component {
public:
    enum class Direction { Vertical, Horizontal };
    using CellFactory = std::function<ListCellView*(GameObject* container)>;

    // The data source; it must stay alive while set (clear it before destroying it).
    IListScrollerDelegate* Delegate() const { return _delegate; }
    void SetDelegate(IListScrollerDelegate* source) { _delegate = source; }

    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction) { _direction = direction; }
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }

    // Drops every cell into the pool, asks the data source again and scrolls to the
    // given fraction of the scrollable length (0 is the start).
    void ReloadData(float scrollPositionFactor = 0);
    // A pooled cell made with this identifier, reactivated, or a new one from `create`
    // under the list's container.
    ListCellView* GetCellView(const std::string& identifier, const CellFactory& create);
    void RefreshActiveCellViews();

    int NumberOfCells() const { return int(_sizes.size()); }
    float ScrollSize() const;
    float ScrollPosition() const;
    void SetScrollPosition(float position);
    float NormalizedScrollPosition() const;
    // Scrolls so the row starts at the beginning of the view (as far as the list allows).
    void JumpToDataIndex(int dataIndex);
    std::vector<ListCellView*> ActiveCellViews() const;

    ScrollRect* GetScrollRect() const;
    RectTransform* Container() const { return _container.Get(); }

    // The scroll position after every movement.
    Event<float> OnScrolled;

protected:
    void Awake() override;

private:
    struct ActiveCell {
        int dataIndex;
        Handle<ListCellView> view;
    };
    void Measure();
    void PlaceContainer();
    void PlaceCell(ListCellView& cell, int dataIndex);
    void RefreshVisible();
    void Recycle(ListCellView* cell);
    float ViewLength() const;
    bool Vertical() const { return _direction == Direction::Vertical; }

    IListScrollerDelegate* _delegate { nullptr };
    Direction _direction { Direction::Vertical };
    float _spacing { 0 };
    Handle<RectTransform> _container;
    std::vector<float> _sizes;
    std::vector<float> _offsets;
    std::vector<ActiveCell> _active;
    std::vector<Handle<ListCellView>> _pool;
    Subscription _scrollListener;
    bool _refreshing { false };
};

}
