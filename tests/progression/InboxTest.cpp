/*
 * Feeds server-style JSON to InboxManager, shows it in the real inbox view, then taps rows and
 * checks what follows. A test hands Init two lists, messages first and announcements second, and
 * then opens the screen if it needs rows. Reading a message takes a server reply, which the tests
 * pass to the dispatcher by hand, while reading an announcement is settled on the device in
 * PlayerPrefs. The remaining tests pin the sort order, the unread count, the admin shortcut and
 * how malformed lists are read.
 */
#include "ProgressionScreenFixture.h"

#include "account/AccountAnswers.h"
#include "account/UserManager.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "foundation/StorageManager.h"
#include "net/AccountSession.h"
#include "net/NetworkManager.h"
#include "progression/InboxActionDispatcher.h"
#include "progression/InboxManager.h"
#include "progression/InboxView.h"
#include "support/UiInput.h"

namespace qb::test {
namespace {

using json = nlohmann::json;

// A missing optional leaves its key out of the JSON altogether, while an empty string is still
// written. The difference matters for read_at, where a present but empty value already means read.
json Message(int id, const char* title, std::optional<const char*> createdAt, std::optional<json> readAt = std::nullopt)
{
    json message { { "id", id }, { "title", title }, { "content", std::string("About ") + title } };
    if (createdAt)
        message["created_at"] = *createdAt;
    if (readAt)
        message["read_at"] = *readAt;
    return message;
}

class InboxTest : public ProgressionScreenTest {
protected:
    void SetUp() override
    {
        ProgressionScreenTest::SetUp();
        view = BuildInboxView(rig.popups);
        rig.navigator->AddView(view);
        alert = StandIn(ViewKey::Alert);
        StandIn(ViewKey::AdminPanel);
        auto* systems = engine::GameObject::Create("Systems");
        systems->AddComponent<NetworkManager>();
        dispatcher = systems->AddComponent<InboxActionDispatcher>();
        AccountSessionSeam.Install(std::make_shared<AccountSessionAnswer>());
        UserManager::Instance()->IsAuthorized = true;
        StorageManager::Instance()->Init();
        inbox = InboxManager::Instance();
        Start();
    }
    std::vector<int32_t> ShownIds() const
    {
        std::vector<int32_t> ids;
        for (const auto& message : view->scrollerController->Shown())
            ids.push_back(message.Id);
        return ids;
    }
    void Open()
    {
        rig.navigator->Show(ViewKey::Inbox);
        Settle(1);
    }
    // Taps the first live cell with this title, so titles must be unique within a test. FAIL()
    // leaves this helper but not the calling test, which runs on already marked as failed.
    void TapRow(const char* title)
    {
        for (auto* cell : engine::SceneManager::FindObjectsOfType<InboxItemCellView>())
            if (cell->Message().Title == std::string(title)) {
                TapAt(ScreenCenterOf(cell->button->Owner()));
                return;
            }
        FAIL() << "no row titled " << title;
    }

    InboxView* view { nullptr };
    RecordingScreen* alert { nullptr };
    InboxActionDispatcher* dispatcher { nullptr };
    InboxManager* inbox { nullptr };
};

TEST_F(InboxTest, UnreadComeFirstThenTheOldestAndAnnouncementsMixIn)
{
    // A and C share id 1 in different lists, so an id alone does not identify a row. Both lack
    // read_at, which gives the unread count of 2; B is older than A but read, so it sorts behind.
    inbox->Init(json::array({ Message(1, "A", "2024-03-02 10:00:00"), Message(2, "B", "2024-03-01 09:00:00", "2024-03-03 08:00:00") }),
        json::array({ Message(1, "C", std::nullopt) }));
    Open();
    // Ids 1, 1, 2: announcement C (no time) before A, and read B last.
    ASSERT_EQ(view->scrollerController->Shown().size(), 3u);
    EXPECT_EQ(*view->scrollerController->Shown()[0].Title, "C");
    EXPECT_EQ(*view->scrollerController->Shown()[1].Title, "A");
    EXPECT_EQ(*view->scrollerController->Shown()[2].Title, "B");
    EXPECT_EQ(inbox->UnreadInboxCount(), 2);
    Shoot("inbox");
}

TEST_F(InboxTest, AnEmptyReadTimeCountsAsReadAndNoListsCountNothing)
{
    // Nothing has been passed to Init yet, so both queries must cope with lists that were never
    // filled.
    EXPECT_EQ(inbox->UnreadInboxCount(), 0);
    EXPECT_TRUE(inbox->IsAllEmpty());
    inbox->Init(json::array({ Message(1, "A", std::nullopt, "") }), json::array());
    EXPECT_EQ(inbox->UnreadInboxCount(), 0);
    EXPECT_FALSE(inbox->IsAllEmpty());
}

TEST_F(InboxTest, TappingAnUnreadMessageAsksTheServerAndTheReplyMarksIt)
{
    // Id 5 is in both lists on purpose: the reply about message 5 must leave announcement 5
    // unread.
    inbox->Init(json::array({ Message(5, "Welcome", std::nullopt), Message(6, "Old", std::nullopt, "2024-01-01 00:00:00") }),
        json::array({ Message(5, "Same id", std::nullopt, std::nullopt) }));
    Open();
    TapRow("Welcome");
    EXPECT_EQ(std::any_cast<AlertExtras>(alert->Extras()).Title, "Welcome");
    EXPECT_TRUE(Console().ContainsText("\"_c\":\"in_2\",\"id\":5"));
    // A result of 0 is not enough to mark the message; success must be true as well.
    dispatcher->OnReadMessage({ { "_c", "in_2" }, { "result", 0 }, { "success", false }, { "id", 5 } });
    EXPECT_TRUE(inbox->Inbox()->front().IsUnread());
    dispatcher->OnReadMessage({ { "_c", "in_2" }, { "result", 0 }, { "success", true }, { "id", 5 } });
    EXPECT_FALSE(inbox->Inbox()->front().IsUnread());
    EXPECT_TRUE(inbox->Announcements()->front().IsUnread());
    // This message arrived with a read time, so tapping it must not send a read request for id 6.
    TapRow("Old");
    EXPECT_FALSE(Console().ContainsText("\"id\":6"));
}

TEST_F(InboxTest, AnAnnouncementIsMarkedOnTheDeviceAndArrivesReadAfterARestart)
{
    inbox->Init(json::array(), json::array({ Message(9, "News", "2024-05-01 12:00:00") }));
    Open();
    TapRow("News");
    EXPECT_FALSE(inbox->Announcements()->front().IsUnread());
    const auto stored = json::parse(engine::PlayerPrefs::GetString(StorageManager::KeyReadAnnouncements));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]["id"], 9);
    const auto firstRead = stored[0]["read_at"].get<std::string>();
    // Reading it a second time must keep the first read time, so the stored JSON has to stay equal
    // as a whole.
    inbox->ReadAnnouncement(9);
    EXPECT_EQ(json::parse(engine::PlayerPrefs::GetString(StorageManager::KeyReadAnnouncements)), stored);
    // A second Init plays the restart. The server's copy carries no read_at, so the time can come
    // only from the device's store.
    inbox->Init(json::array(), json::array({ Message(9, "News", "2024-05-01 12:00:00") }));
    EXPECT_EQ(inbox->Announcements()->front().ReadAt, firstRead);
}

TEST_F(InboxTest, FiveTapsOnTheCornerOpenTheAdminPanelOnlyForAnAdmin)
{
    Open();
    for (int i = 0; i < 5; ++i)
        TapAt(ScreenCenterOf(view->buttonAdmin->Owner()));
    EXPECT_FALSE(rig.navigator->IsOpen(ViewKey::AdminPanel));
    // The flag changes while the screen is already open, so it must be checked on tapping and not
    // just when the view is shown.
    UserManager::Instance()->IsAdmin = true;
    for (int i = 0; i < 5; ++i)
        TapAt(ScreenCenterOf(view->buttonAdmin->Owner()));
    EXPECT_TRUE(rig.navigator->IsOpen(ViewKey::AdminPanel));
}

TEST_F(InboxTest, AMessageWithoutTitleKeepsItsIdAndAMistypedListEndsWhereItBreaks)
{
    json noTitle = Message(3, "X", std::nullopt);
    noTitle.erase("title");
    // Reading stops at the 7, which is not an object: message 1 and the untitled 3 are kept, and
    // message 4 behind the break is lost.
    inbox->Init(json::array({ Message(1, "A", std::nullopt), noTitle, 7, Message(4, "D", std::nullopt) }), json::array());
    ASSERT_EQ(inbox->Inbox()->size(), 2u);
    EXPECT_EQ(inbox->Inbox()->back().Id, 3);
    EXPECT_FALSE(inbox->Inbox()->back().Title);
}

}
}
