// The chat panel: its lines and emojis, opening and closing, and what a pick sends.
#include "SeatFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "table/cards/TableChatState.h"
#include "table/model/TutorialManager.h"
#include "table/screen/TableChat.h"
#include "ui/ToggleButton.h"

#include <gmock/gmock.h>

namespace {

using qb::TableChat;

// Builds the chat panel on the seat fixture's board and then clears the sent requests, so the
// counts in the tests start from zero and hold only what a tap caused.
class TableChatTest : public qb::test::SeatFixture {
protected:
    void SetUp() override
    {
        SeatFixture::SetUp();
        chat = Build([this] { return qb::BuildTableChat(board); });
        ClearSent();
    }

    // Opens the panel by a tap on its button, as a player would. The wait outlasts the slide, and
    // the layout pass then brings positions up to date for the next tap.
    void Open()
    {
        ASSERT_TRUE(qb::test::Tap("Chat Button"));
        Seconds(0.5);
        LayOut();
    }

    TableChat* chat { nullptr };
};

TEST_F(TableChatTest, ThePanelListsItsLinesInOrderThenTheTwelveEmojis)
{
    // The panel starts closed, yet its lines and emojis already exist, so opening it has nothing
    // left to build.
    EXPECT_FALSE(TableChat::IsVisible());
    EXPECT_FALSE(chat->_rightContainer->ActiveSelf());
    ASSERT_EQ(chat->_messageContainer->ChildCount(), chat->_defaultMessages.size());
    for (size_t i = 0; i < chat->_defaultMessages.size(); ++i)
        EXPECT_EQ(chat->_messageContainer->Child(i)->GetComponent<qb::TableChatMessageItem>()->Message(), chat->_defaultMessages[i]);
    ASSERT_EQ(chat->_emojiContainer->ChildCount(), 12u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(chat->_emojiContainer->Child(i)->GetComponent<qb::TableEmojiItem>()->Data->Id, static_cast<int>(i + 1));
}

TEST_F(TableChatTest, PickingALineSendsItAndClosesThePanelWhichStaysVisibleWhileItSlides)
{
    Open();
    EXPECT_TRUE(TableChat::IsVisible());
    EXPECT_TRUE(qb::TableChatState::IsChatVisible());
    EXPECT_TRUE(chat->_rightContainer->ActiveInHierarchy());
    // Half a unit of tolerance leaves room for rounding at the end of the slide.
    EXPECT_NEAR(chat->_mainContainer->AnchoredPosition().x, chat->_shownPosition->AnchoredPosition().x, 0.5);
    // The lines share one object name and the tap takes the first, so the text sent has to be the
    // front of the default messages.
    ASSERT_TRUE(qb::test::Tap("Chat Line"));
    ASSERT_EQ(SentCount("tb_6"), 1u);
    EXPECT_EQ(Sent().back()["text"], chat->_defaultMessages.front());
    // The button switches off at once, but the panel counts as visible until it has slid away:
    // still there after 0.2 seconds, gone after 0.5. Code that asks TableChatState must therefore
    // not read the button instead.
    EXPECT_FALSE(chat->_tableChatButton->IsOn());
    Seconds(0.2);
    EXPECT_TRUE(TableChat::IsVisible());
    Seconds(0.3);
    EXPECT_FALSE(TableChat::IsVisible());
    EXPECT_FALSE(qb::TableChatState::IsChatVisible());
    EXPECT_FALSE(chat->_rightContainer->ActiveSelf());
    // Nothing shows on the table until the server's line arrives.
    EXPECT_EQ(SentCount("tb_7"), 0u);
}

TEST_F(TableChatTest, AfterTheScreenWasHiddenAndShownAgainAnEmojiIsSentExactlyOnce)
{
    // Hiding the screen removes the emoji entries and showing it builds them again. If the
    // listeners of the first round survived, one tap would send tb_7 twice.
    chat->Owner()->SetActive(false);
    Step();
    EXPECT_EQ(chat->_emojiContainer->ChildCount(), 0u);
    chat->Owner()->SetActive(true);
    Step();
    Open();
    ASSERT_TRUE(qb::test::Tap("Emoji Entry"));
    ASSERT_EQ(SentCount("tb_7"), 1u);
    EXPECT_EQ(Sent().back()["e_id"], qb::EmojiData::Happy);
}

TEST_F(TableChatTest, ATapBesideTheOpenPanelClosesIt)
{
    Open();
    // The point lies beside the open panel. Such a tap has to close it without choosing anything,
    // so no request may go out.
    qb::test::TapAt({ 200, 540 });
    Seconds(0.5);
    EXPECT_FALSE(TableChat::IsVisible());
    EXPECT_FALSE(chat->_tableChatButton->IsOn());
    EXPECT_EQ(Sent().size(), 0u);
}

TEST_F(TableChatTest, ReopenedWhileItClosesThePanelStaysOpen)
{
    Open();
    ASSERT_TRUE(qb::test::Tap("Chat Button"));
    // At 0.1 seconds the closing slide is still under way when the next tap reverses it. The 0.6
    // seconds after that outlast a whole slide, so a leftover ending of the first close would have
    // hidden the panel by now.
    Seconds(0.1);
    ASSERT_TRUE(qb::test::Tap("Chat Button"));
    Seconds(0.6);
    EXPECT_TRUE(TableChat::IsVisible());
    EXPECT_TRUE(chat->_rightContainer->ActiveInHierarchy());
}

TEST_F(TableChatTest, DuringTheTutorialTheChatButtonIsHidden)
{
    qb::TutorialManager::Instance()->SetInTutorialMode(true);
    // The mode is read when the object is enabled, so the panel is switched off and on again after
    // the flag was set.
    chat->Owner()->SetActive(false);
    chat->Owner()->SetActive(true);
    Step();
    EXPECT_FALSE(chat->_tableChatButton->Owner()->ActiveSelf());
    // The flag sits on a shared manager, so it is put back once the check is done.
    qb::TutorialManager::Instance()->SetInTutorialMode(false);
}

TEST_F(TableChatTest, TheEndOfHandButtonSendsItsLineWithoutClosingAnything)
{
    // The label and the message are assigned after the component was added but still inside Build,
    // so both are there when it copies the message to its label.
    auto* button = Build([this] {
        auto* rect = engine::RectTransform::CreateObject("Ending Chat", board);
        rect->Place({ 0.5f, 0.5f }, { 0, 0 }, { 200, 80 });
        rect->Owner()->AddComponent<engine::Image>();
        rect->Owner()->AddComponent<engine::Button>();
        auto* label = engine::RectTransform::CreateObject("Label", rect->Owner())->Owner()->AddComponent<engine::Text>();
        auto* send = rect->Owner()->AddComponent<qb::EndingAnimationChatButton>();
        send->textLabel = label;
        send->message = "Good game!";
        return send;
    });
    EXPECT_EQ(button->textLabel->GetText(), "Good game!");
    ASSERT_TRUE(qb::test::Tap("Ending Chat"));
    ASSERT_EQ(SentCount("tb_6"), 1u);
    EXPECT_EQ(Sent().back()["text"], "Good game!");
}

}
