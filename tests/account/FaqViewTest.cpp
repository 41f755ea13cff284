/*
 * Checks how the paged view moves between its pages and when its two buttons react. Open builds
 * the view with the given pages under a navigator and shows it, and Seconds then lets a fade run
 * to its end.
 */
#include "account/FaqView.h"
#include "engine/ui/Canvas.h"
#include "support/EngineFixture.h"
#include "ui/ViewManager.h"

namespace {

using qb::FaqView;

class FaqViewTest : public qb::test::EngineTest {
protected:
    FaqView* Open(std::vector<std::string> pages)
    {
        auto* ui = engine::GameObject::Create("UI");
        auto* navigator = ui->AddComponent<qb::ViewManager>();
        auto* popups = engine::GameObject::Create("Popups", ui);
        popups->AddComponent<engine::Canvas>()->SetSortingOrder(1);
        auto* view = FaqView::Create(popups, pages);
        navigator->AddView(view);
        Step();
        navigator->Show(qb::ViewKey::Faq);
        return view;
    }

    // Adding a half rounds to the nearest frame, since the cast alone cuts down; 0.3 gives 18
    // frames.
    void Seconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
};

TEST_F(FaqViewTest, ButtonsFollowThePageAndAreOffWhileItFades)
{
    auto* faq = Open({ "One", "Two", "Three" });
    Step();
    // Only a frame or so has passed and the fade is still running, so even the next button is off
    // although more pages follow.
    EXPECT_FALSE(faq->buttonPrev->Interactable());
    EXPECT_FALSE(faq->buttonNext->Interactable());
    Seconds(0.3);
    EXPECT_EQ(faq->CurrentPageIndex(), 0);
    EXPECT_FLOAT_EQ(faq->pages[0]->Alpha(), 1);
    EXPECT_FALSE(faq->buttonPrev->Interactable());
    EXPECT_TRUE(faq->buttonNext->Interactable());

    // Raising the event directly does not go through the button's own on or off state. Two raises
    // with no frame between them must therefore both count, from page 0 to page 2.
    faq->buttonNext->OnClick.Raise();
    faq->buttonNext->OnClick.Raise();
    EXPECT_FALSE(faq->buttonNext->Interactable());
    Seconds(0.3);
    EXPECT_EQ(faq->CurrentPageIndex(), 2);
    EXPECT_FLOAT_EQ(faq->pages[2]->Alpha(), 1);
    EXPECT_TRUE(faq->buttonPrev->Interactable());
    EXPECT_FALSE(faq->buttonNext->Interactable());
}

TEST_F(FaqViewTest, WithoutPagesOpeningLogsAnInvalidIndex)
{
    Open({});
    Step();
    EXPECT_TRUE(Console().Contains(engine::LogLevel::Error, "Invalid page index received at ShowPage"));
}

}
