#include "PaymentDialogs.h"
#include "engine/ui/Text.h"
#include "ui/AlertView.h"
#include "ui/LoaderView.h"
#include "ui/ScreenFixture.h"

#include <string>
#include <vector>

namespace {

using qb::ViewKey;
using qb::test::Tap;

// The local store's payment dialog over an alert and a loader, as the shop shows them.
class PaymentDialogsTest : public qb::test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        _alert = AddScreen(qb::BuildAlertView);
        AddScreen(qb::BuildLoaderView);
        Register();
    }

    // Asks as the shop's purchase does: the loader comes up first, then the store asks.
    void Purchase(const char* title)
    {
        Navigator().ShowLoader("Purchasing the item, please don't close the app.");
        dialogs->Ask({ .Id = title, .StoreProductId = title, .Title = title, .PriceText = "0.99" },
            [this, title](bool paid) { answers.push_back(std::string(title) + (paid ? " paid" : " declined")); });
    }

    std::string Asked() const { return _alert->Owner()->ActiveInHierarchy() ? _alert->_textMessage->GetText() : ""; }

    std::shared_ptr<qb::PaymentDialogs> dialogs { std::make_shared<qb::PaymentDialogs>() };
    std::vector<std::string> answers;

private:
    qb::AlertView* _alert { nullptr };
};

TEST_F(PaymentDialogsTest, ASecondPurchaseIsAskedOnceTheFirstIsAnsweredAndTheDialogStaysAboveTheLoader)
{
    Purchase("Chip Pack 1");
    Seconds(0.1);
    Purchase("Chip Pack 3"); // its loader comes up over the first dialog
    Seconds(1);
    EXPECT_EQ(Asked().find("Buy Chip Pack 1?"), 0u);
    ASSERT_TRUE(Tap("Accept")) << "the dialog takes the tap, not the loader";
    EXPECT_EQ(answers, std::vector<std::string> { "Chip Pack 1 paid" });

    Seconds(0.3);
    EXPECT_EQ(Asked().find("Buy Chip Pack 1?"), 0u) << "the answered dialog is still leaving";
    Seconds(1);
    EXPECT_EQ(Asked().find("Buy Chip Pack 3?"), 0u);
    ASSERT_TRUE(Tap("Decline"));
    EXPECT_EQ(answers, (std::vector<std::string> { "Chip Pack 1 paid", "Chip Pack 3 declined" }));
    Seconds(1);
    EXPECT_EQ(Asked(), "");
}

TEST_F(PaymentDialogsTest, ADialogClosedWithoutAnAnswerDoesNotHoldBackTheNextPurchase)
{
    Purchase("Chip Pack 1");
    Seconds(1);
    Navigator().Hide(ViewKey::Alert); // as when the screens are reset
    Purchase("Chip Pack 2");
    Seconds(1);
    EXPECT_EQ(Asked().find("Buy Chip Pack 2?"), 0u);
    EXPECT_TRUE(answers.empty());
}

}
