/*
 * Checks a virtualized list: which rows have cells at a given scroll position, how cells are
 * reused, and how drags, taps and a scrollbar act on it. The fixture's delegate reports 50 rows of
 * 100 units and supplies the cells, so the content is 5000 tall behind a 300-tall window. The
 * scroller asks the delegate for a cell, and the delegate asks the scroller's pool in turn,
 * building a new one only when the pool has none. A changed row count takes effect through
 * ReloadData.
 */
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ListScroller.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFixture.h"
#include "support/UiInput.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

class Row final : public ListCellView {
public:
    int fills { 0 };
    // Needs a Text below this object already, which the factory in Rows::GetCellView adds before
    // it returns the Row.
    void Fill(int index)
    {
        ++fills;
        GetComponentInChildren<Text>()->SetText("Row " + std::to_string(index));
    }
};

class Rows final : public IListScrollerDelegate {
public:
    int count { 50 };
    // Counts cells built, not cells asked for, so it shows whether the pool was used.
    int made { 0 };
    int GetNumberOfCells(ListScroller&) override { return count; }
    float GetCellViewSize(ListScroller&, int) override { return 100; }
    ListCellView* GetCellView(ListScroller& scroller, int dataIndex, int) override
    {
        auto* row = dynamic_cast<Row*>(scroller.GetCellView("row", [this](GameObject* container) {
            ++made;
            auto* rect = RectTransform::CreateObject("Row", container);
            rect->Owner()->AddComponent<Image>();
            // The label ignores raycasts so that a tap on the text hits the row object itself.
            RectTransform::CreateObject("Label", rect)->Owner()->AddComponent<Text>()->SetRaycastTarget(false);
            return rect->Owner()->AddComponent<Row>();
        }));
        // The cast gives null if the scroller returns no cell or one that is not a Row; null is
        // then passed on.
        if (row)
            row->Fill(dataIndex);
        return row;
    }
};

// A 300-tall list view in the middle of an 800 x 600 screen.
class ScrollTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        auto* canvas = MakeCanvas("Canvas");
        auto* view = RectTransform::CreateObject("List", canvas->Owner());
        view->SetSizeDelta({ 400, 300 });
        view->Owner()->AddComponent<Image>();
        view->Owner()->AddComponent<RectMask2D>();
        scroller = view->Owner()->AddComponent<ListScroller>();
        scroller->GetScrollRect()->SetHorizontal(false);
        // The delegate must be set before ReloadData, which takes the row count and sizes from it.
        scroller->SetDelegate(&rows);
        scroller->ReloadData();
    }
    void TearDown() override
    {
        // The scroller was given a plain pointer to a fixture member, so it is cleared before the
        // engine is taken down.
        scroller->SetDelegate(nullptr);
        UiTest::TearDown();
    }

    // Data indices in the order the scroller lists its cells, so comparisons check order as well
    // as content.
    std::vector<int> Shown() const
    {
        std::vector<int> indices;
        for (auto* cell : scroller->ActiveCellViews())
            indices.push_back(cell->DataIndex());
        return indices;
    }

    Rows rows;
    ListScroller* scroller { nullptr };
};

TEST_F(ScrollTest, OnlyRowsInViewHaveCellsAndScrolledOutCellsAreReused)
{
    EXPECT_EQ(Shown(), (std::vector<int> { 0, 1, 2 }));
    EXPECT_FLOAT_EQ(scroller->ScrollSize(), 5000 - 300);
    EXPECT_EQ(rows.made, 3);

    // The window now covers 1050 to 1350, touching rows 10 to 13. Three cells are reused and a
    // fourth is built.
    scroller->SetScrollPosition(1050);
    EXPECT_EQ(Shown(), (std::vector<int> { 10, 11, 12, 13 }));
    EXPECT_EQ(rows.made, 4);
    auto cells = scroller->ActiveCellViews();
    EXPECT_EQ(cells[0]->GetComponentInChildren<Text>()->GetText(), "Row 10");
    // Row 10 starts 1000 below the list's top, 1050 scrolled: 50 above the view's top edge.
    Rect view = scroller->GetComponent<RectTransform>()->WorldRect();
    EXPECT_NEAR(cells[0]->GetComponent<RectTransform>()->WorldRect().YMax(), view.YMax() + 50, 1e-2);

    // Row 49 starts at 4900, past the scroll limit of 4700, so the position stops there and rows
    // 47 to 49 fill the view.
    scroller->JumpToDataIndex(49);
    EXPECT_FLOAT_EQ(scroller->ScrollPosition(), scroller->ScrollSize());
    EXPECT_EQ(Shown(), (std::vector<int> { 47, 48, 49 }));
}

TEST_F(ScrollTest, DraggingTheViewScrollsAndStopsAtTheEnds)
{
    std::vector<float> positions;
    auto listener = scroller->OnScrolled.Subscribe([&](float p) { positions.push_back(p); });
    qb::test::Drag({ 400, 300 }, { 400, 500 }, 4);   // drag up by 200: the list moves up
    EXPECT_NEAR(scroller->ScrollPosition(), 200, 1e-2);
    EXPECT_FALSE(positions.empty());

    // From 200, a drag down by 300 would reach -100; the position stops at 0.
    qb::test::Drag({ 400, 300 }, { 400, 0 }, 4);     // far beyond the top
    EXPECT_NEAR(scroller->ScrollPosition(), 0, 1e-2);
    EXPECT_EQ(Shown(), (std::vector<int> { 0, 1, 2 }));
}

TEST_F(ScrollTest, ReloadKeepsCellsPooledAndRowsOutsideTheMaskTakeNoTaps)
{
    // Two rows are 200 tall, less than the view, so the scroll size is 0 and not -100. The cells
    // come from the three already built.
    rows.count = 2;
    scroller->ReloadData();
    EXPECT_EQ(Shown(), (std::vector<int> { 0, 1 }));
    EXPECT_EQ(rows.made, 3);
    EXPECT_FLOAT_EQ(scroller->ScrollSize(), 0);

    rows.count = 50;
    scroller->ReloadData();
    // Scrolled by 50, row 3 sticks out below the view: its clipped part takes no taps.
    scroller->SetScrollPosition(50);
    ASSERT_EQ(Shown(), (std::vector<int> { 0, 1, 2, 3 }));
    GameObject* row3 = scroller->ActiveCellViews()[3]->Owner();
    // The view spans y 150 to 450 and row 3 spans 100 to 200. The point at 160 is in both; the one
    // at 120 is in the row but below the mask.
    EXPECT_EQ(EventSystem::RaycastTop({ 400, 160 }), row3);
    EXPECT_EQ(EventSystem::RaycastTop({ 400, 120 }), nullptr);
}

TEST_F(ScrollTest, ScrollbarAndViewStayInStep)
{
    auto* barRect = RectTransform::CreateObject("Bar", scroller->Owner());
    barRect->Place({ 1, 0 }, { 0, 0 }, { 20, 300 }, { 1, 0 });
    auto* bar = barRect->Owner()->AddComponent<Scrollbar>();
    // With this direction 1 is the top of the list and 0 its end, the reverse of the scroll
    // position.
    bar->SetDirection(Scrollbar::Direction::BottomToTop);
    scroller->GetScrollRect()->SetVerticalScrollbar(bar);
    Step();
    EXPECT_FLOAT_EQ(bar->Value(), 1);
    EXPECT_NEAR(bar->Size(), 300.0f / 5000, 1e-4);

    bar->SetValue(0);
    EXPECT_NEAR(scroller->ScrollPosition(), scroller->ScrollSize(), 1e-2);
    scroller->SetScrollPosition(0);
    // The bar is read after a frame has run, whereas setting the bar moves the list at once.
    Step();
    EXPECT_FLOAT_EQ(bar->Value(), 1);
}

}
}
