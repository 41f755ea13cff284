/*
 * Drives layout groups, toggles, an input field and a dropdown on one canvas and checks what they
 * leave behind. The layout tests build a tree, ask LayoutRebuilder for a pass directly and compare
 * sizes and positions with hand-worked sums. The input tests tap objects by name or by screen
 * point, so their images must be placed where the tap can reach them. Listeners record the events
 * raised, which lets a test check how often and in what order a widget reported, besides its final
 * state.
 */
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiFixture.h"
#include "support/UiInput.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

using qb::test::Tap;
using qb::test::TapAt;

// Each test starts with an empty canvas at sorting order 0, which the dropdown test relies on when
// it adds a canvas above it.
class WidgetTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
    }
    Canvas* canvas { nullptr };
};

TEST_F(WidgetTest, VerticalLayoutStacksChildrenAndTheFitterSizesTheContent)
{
    auto* content = RectTransform::CreateObject("Content", canvas->Owner());
    // Anchor and pivot are at the upper left, so the content keeps its top at 600 and grows
    // downwards when the fitter changes its height from 0.
    content->Place({ 0, 1 }, { 0, 0 }, { 300, 0 }, { 0, 1 });
    auto* group = content->Owner()->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: the width loses 10 + 10 and the stack starts 20 below
    // the top.
    group->SetPadding({ 10, 10, 20, 20 });
    group->SetSpacing(5);
    // Without this, spare height could be shared out among the rows instead of leaving them at
    // their preferred 40 and 60.
    group->SetChildForceExpandHeight(false);
    content->Owner()->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    std::vector<RectTransform*> rows;
    for (float height : { 40.0f, 60.0f }) {
        auto* row = RectTransform::CreateObject("Row", content->Owner());
        row->Owner()->AddComponent<LayoutElement>()->SetPreferredHeight(height);
        rows.push_back(row);
    }
    // An inactive child must add neither height nor an extra gap to the sum below.
    auto* skipped = RectTransform::CreateObject("Hidden row", content->Owner());
    skipped->Owner()->SetActive(false);

    LayoutRebuilder::ForceRebuild(*content);
    EXPECT_FLOAT_EQ(content->Size().y, 20 + 40 + 5 + 60 + 20);
    // Rows fill the width inside the padding and stack down from the top.
    Rect first = rows[0]->WorldRect();
    Rect second = rows[1]->WorldRect();
    EXPECT_FLOAT_EQ(first.x, 10);
    EXPECT_FLOAT_EQ(first.width, 280);
    EXPECT_FLOAT_EQ(first.YMax(), 600 - 20);
    // The first row spans 580 down to 540, so after the gap of 5 the second starts at 535.
    EXPECT_FLOAT_EQ(second.YMax(), first.YMin() - 5);
    EXPECT_FLOAT_EQ(second.height, 60);
}

// A pass before a frame visits only the objects that hold layouts, and still as a walk of
// the tree would: a parent's group sizes a child before the child's own group splits it.
TEST_F(WidgetTest, AWholeLayoutPassPlacesParentsBeforeChildrenAndSkipsHiddenObjects)
{
    auto* outer = RectTransform::CreateObject("Outer", canvas->Owner());
    outer->Place({ 0, 1 }, { 0, 0 }, { 300, 200 }, { 0, 1 });
    auto* inner = RectTransform::CreateObject("Inner", outer->Owner());
    inner->Place({ 0, 1 }, { 0, 0 }, { 100, 50 }, { 0, 1 });
    // The child's group comes first, so the order it was made in is not the order of the tree.
    inner->Owner()->AddComponent<HorizontalLayoutGroup>();
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 2; ++i)
        cells.push_back(RectTransform::CreateObject("Cell", inner->Owner()));
    auto* outerGroup = outer->Owner()->AddComponent<VerticalLayoutGroup>();
    outerGroup->SetPadding({ 10, 10, 0, 0 });
    auto* hidden = RectTransform::CreateObject("Hidden", canvas->Owner());
    hidden->Owner()->SetActive(false);
    auto* hiddenLabel = RectTransform::CreateObject("Hidden label", hidden->Owner());
    hiddenLabel->Place({ 0, 1 }, { 0, 0 }, { 123, 10 }, { 0, 1 });
    // The label is active itself but its parent is not. Had the fitter run, it would have replaced
    // the width of 123.
    hiddenLabel->Owner()->AddComponent<ContentSizeFitter>()->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);

    LayoutRebuilder::RebuildAll();
    // The outer group widens the inner one from 100 to 300 - 10 - 10 = 280, and each cell gets
    // half. In the wrong order the cells would have been split from the old width, at 50 each.
    EXPECT_FLOAT_EQ(inner->Size().x, 280);
    EXPECT_FLOAT_EQ(cells[0]->Size().x, 140);
    EXPECT_FLOAT_EQ(cells[1]->WorldRect().x, 10 + 140);
    EXPECT_FLOAT_EQ(hiddenLabel->Size().x, 123) << "an inactive object is not laid out";

    // A destroyed group lays out nothing, now or once it is gone.
    Destroy(outerGroup);
    // Put back to 100 so that any further work by the destroyed group would show as 280. The pass
    // runs once before a frame and once after it.
    inner->Place({ 0, 1 }, { 0, 0 }, { 100, 50 }, { 0, 1 });
    LayoutRebuilder::RebuildAll();
    EXPECT_FLOAT_EQ(inner->Size().x, 100);
    Step();
    LayoutRebuilder::RebuildAll();
    EXPECT_FLOAT_EQ(inner->Size().x, 100);
    // The inner group still works: it splits its own 100 into two.
    EXPECT_FLOAT_EQ(cells[0]->Size().x, 50);
}

TEST_F(WidgetTest, GridLayoutPlacesCellsRowByRow)
{
    auto* grid = RectTransform::CreateObject("Grid", canvas->Owner());
    grid->Place({ 0, 1 }, { 0, 0 }, { 250, 400 }, { 0, 1 });
    auto* layout = grid->Owner()->AddComponent<GridLayoutGroup>();
    layout->SetCellSize({ 100, 50 });
    layout->SetSpacing({ 10, 10 });
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i)
        cells.push_back(RectTransform::CreateObject("Cell", grid->Owner()));
    LayoutRebuilder::ForceRebuild(*grid);
    // Two cells fit in 250, as 100 + 10 + 100 = 210 and a third would need 320. The third cell
    // therefore starts a new row at 600 - 50 - 10 - 50 = 490.
    EXPECT_EQ(cells[1]->WorldRect(), (Rect { 110, 550, 100, 50 }));
    EXPECT_EQ(cells[2]->WorldRect(), (Rect { 0, 490, 100, 50 }));
}

TEST_F(WidgetTest, ToggleGroupKeepsExactlyOneOn)
{
    auto* groupObject = RectTransform::CreateObject("Tabs", canvas->Owner());
    auto* group = groupObject->Owner()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    // Sized before the listeners are made, since they write into it by reference, each at its own
    // copied index.
    std::vector<int> changes(2, 0);
    std::vector<Subscription> listeners;
    for (int i = 0; i < 2; ++i) {
        auto* image = MakeImage("Tab" + std::to_string(i), groupObject->Owner(), { float(i) * 200, 0 }, { 150, 50 });
        auto* toggle = image->Owner()->AddComponent<Toggle>();
        toggle->SetGroup(group);
        listeners.push_back(toggle->OnValueChanged.Subscribe([&changes, i](bool) { ++changes[size_t(i)]; }));
        toggles.push_back(toggle);
    }
    toggles[0]->SetIsOn(true);
    EXPECT_TRUE(Tap("Tab1"));
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
    // Tapping the one that is on cannot switch the group off.
    EXPECT_TRUE(Tap("Tab1"));
    EXPECT_TRUE(toggles[1]->IsOn());
    // Toggle 0 counts being switched on and then off by the group. Toggle 1 counts being switched
    // on and then the second tap, which raises the event although the value stays on.
    EXPECT_EQ(changes, (std::vector<int> { 2, 2 }));

    group->SetAllowSwitchOff(true);
    EXPECT_TRUE(Tap("Tab1"));
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(WidgetTest, InputFieldTakesTypingUntilItLosesTheFocus)
{
    auto* image = MakeImage("Search", canvas->Owner(), { 100, 100 }, { 300, 60 });
    auto* field = image->Owner()->AddComponent<InputField>();
    auto* label = RectTransform::CreateObject("Label", image->Owner())->Owner()->AddComponent<Text>();
    field->SetTextComponent(label);
    field->SetCharacterLimit(5);
    std::vector<std::string> values, ended;
    auto onChange = field->OnValueChanged.Subscribe([&](const std::string& v) { values.push_back(v); });
    auto onEnd = field->OnEndEdit.Subscribe([&](const std::string& v) { ended.push_back(v); });

    field->Type("ignored");   // not focused yet
    EXPECT_TRUE(Tap("Search"));
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(InputField::Focused(), field);
    // The limit counts characters, not bytes: "Zoëba" is five characters but six bytes in UTF-8.
    // Backspace likewise removes one character.
    field->Type("Zoë");
    field->Type("ballad");   // cut at five characters
    field->Backspace();
    EXPECT_EQ(field->GetText(), "Zoëb");
    EXPECT_EQ(label->GetText(), "Zoëb");
    // One event per edit, carrying the text after the cut. The typing before the focus raised
    // none.
    EXPECT_EQ(values, (std::vector<std::string> { "Zoë", "Zoëba", "Zoëb" }));

    // The point is outside the field, which spans 100 to 400 by 100 to 160. Losing the focus is
    // what raises OnEndEdit, once, with the final text.
    TapAt({ 700, 500 });   // elsewhere
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string> { "Zoëb" }));
}

TEST_F(WidgetTest, DropdownOpensOverEverythingAndSelectsATappedOption)
{
    auto* image = MakeImage("Language", canvas->Owner(), { 100, 400 }, { 200, 50 });
    auto* dropdown = image->Owner()->AddComponent<Dropdown>();
    auto* caption = RectTransform::CreateObject("Caption", image->Owner())->Owner()->AddComponent<Text>();
    dropdown->SetCaptionText(caption);
    dropdown->AddOptions({ "English", "Deutsch", "Türkçe" });
    // The first option is shown as soon as options exist, without a pick.
    EXPECT_EQ(caption->GetText(), "English");
    // -1 is no option's index, so a missing event cannot pass for a choice.
    int changed = -1;
    auto listener = dropdown->OnValueChanged.Subscribe([&](int v) { changed = v; });

    // A later page canvas with a button under the list: the list must take the tap.
    auto* page = MakeCanvas("Later page", 5);
    // The button fills the whole screen at a higher sorting order, so any tap that gets past the
    // open list or its blocker is counted.
    auto* other = MakeImage("Other", page->Owner(), { 0, 0 }, { 800, 600 })->Owner()->AddComponent<Button>();
    int otherClicks = 0;
    auto otherListener = other->OnClick.Subscribe([&] { ++otherClicks; });

    dropdown->Show();
    ASSERT_TRUE(dropdown->IsExpanded());
    // List items are named by their zero-based index and text, so item 2 is the third option.
    EXPECT_TRUE(Tap("Item 2: Türkçe"));
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(caption->GetText(), "Türkçe");
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(otherClicks, 0);

    dropdown->Show();
    TapAt({ 700, 50 });   // on the blocker: closes without a change
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(otherClicks, 0);
    // Only indices 0 to 2 exist, so 7 must not become the value.
    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->Value(), 2);
}

}
}
