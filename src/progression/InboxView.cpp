/*
 * Shows inbox messages and announcements as one sorted, scrolling list and opens the tapped one in
 * an alert. The controller merges both lists from InboxManager and fills cells for the scroller; a
 * tapped cell raises a static event that the view listens to. Marking a message read ends in
 * OnInboxUpdated, which makes the view refill the list, so the row changes its look without being
 * touched directly. The view also runs the opening and closing animations and the hidden way to
 * the admin panel.
 */
#include "progression/InboxView.h"

#include "account/UserManager.h"
#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "net/InboxServices.h"
#include "progression/InboxManager.h"
#include "progression/SocialFrame.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"

#include <algorithm>

namespace qb {

using engine::Ease;
using W = LobbyWidgets;
using P = LobbyPalette;

namespace {
constexpr float ListWidth = 1040;
}

// ---------------------------------------------------------------- row

InboxItemCellView* InboxItemCellView::Create(engine::GameObject* container, float height)
{
    engine::BuildScope scope;
    auto* rect = engine::RectTransform::CreateObject("InboxItem", container);
    rect->SetSizeDelta({ ListWidth, height });
    auto* cell = rect->Owner()->AddComponent<InboxItemCellView>();
    // The card is 14 lower than its row, which leaves the gap between neighbouring cards; the list
    // itself adds no spacing.
    auto* card = W::Rect("Card", rect->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { ListWidth - 20, height - 14 });
    cell->background = W::Fill(card, P::Cream);
    cell->button = card->Owner()->AddComponent<engine::Button>();
    auto* dot = W::Rect("Unread", card->Owner(), { 0, 0.5f }, { 36, 0 }, { 22, 22 });
    // The dot must not catch taps, or the card's button beneath it would miss them.
    W::Fill(dot, P::Red)->SetRaycastTarget(false);
    cell->unreadIcon = dot->Owner();
    cell->textTitle = W::Label("Title", card->Owner(), { 0, 1 }, { 520, -34 }, { 900, 44 }, "", 30, P::Ink, engine::TextAnchor::MiddleLeft);
    cell->textMessage = W::Label("Message", card->Owner(), { 0, 1 }, { 520, -84 }, { 900, 56 }, "", 22, P::Ink, engine::TextAnchor::UpperLeft);
    cell->textMessage->SetWrap(true);
    cell->buttonClaim = W::Button("Claim", card->Owner(), { 1, 0.5f }, { -90, 0 }, { 140, 56 }, "CLAIM", P::Play, 22)->Owner();
    return cell;
}

// The claim button is built with each row but hidden from the start.
void InboxItemCellView::Start() { Helpers::SetActive(buttonClaim, false); }

void InboxItemCellView::OnEnable()
{
    if (button)
        _click = button->OnClick.Subscribe([this] { OnSelectInboxItem.Raise(_message); });
}

void InboxItemCellView::SetMessage(const InboxMessageData& message)
{
    // Kept for the click, which passes on the message the cell holds at that moment.
    _message = message;
    // Missing texts are written as empty ones, so a cell used for another message before shows
    // nothing left over from it.
    if (textTitle)
        textTitle->SetText(message.Title.value_or(""));
    if (textMessage)
        textMessage->SetText(message.Content.value_or(""));
    if (background)
        background->SetColor(message.IsUnread() ? engine::Color { 1, 1, 1, 1 } : _readColor);
    Helpers::SetActive(unreadIcon, message.IsUnread());
}

// ---------------------------------------------------------------- list

void InboxScrollerController::Fill()
{
    // Emptied first, as Fill runs again at each update and would otherwise list the messages
    // twice.
    _data.clear();
    if (auto* inbox = InboxManager::Instance()) {
        // The pointers lead to optionals, so the test below asks whether that list was received at
        // all.
        for (const auto* list : { &inbox->Inbox(), &inbox->Announcements() })
            if (*list)
                _data.insert(_data.end(), (*list)->begin(), (*list)->end());
    }
    std::sort(_data.begin(), _data.end(), InboxMessageData::ListsBefore);
    if (scroller) {
        // The delegate is set before the reload so that the scroller already has its source of
        // cells.
        scroller->SetDelegate(this);
        scroller->ReloadData(0);
    }
}

engine::ListCellView* InboxScrollerController::GetCellView(engine::ListScroller& list, int dataIndex, int)
{
    const float height = _cellSize;
    // The height is copied into the factory, which uses it only when a new cell has to be created.
    auto* cell = dynamic_cast<InboxItemCellView*>(
        list.GetCellView(CellIdentifier, [height](engine::GameObject* container) { return InboxItemCellView::Create(container, height); }));
    // With an index outside the data, the cell is returned with the contents it had.
    if (cell && dataIndex >= 0 && dataIndex < static_cast<int>(_data.size()))
        cell->SetMessage(_data[size_t(dataIndex)]);
    return cell;
}

void InboxScrollerController::OnDestroy()
{
    // Keeps the scroller from holding a pointer to a destroyed controller.
    if (scroller)
        scroller->SetDelegate(nullptr);
}

// ---------------------------------------------------------------- screen

void InboxView::Start()
{
    // The first showing happens here, because OnEnable skips ShowScreen until this flag is set.
    // Later showings come from OnEnable.
    SetIsStarted(true);
    ShowScreen();
}

void InboxView::OnEnable()
{
    // Taps do not carry over from an earlier visit to the screen.
    _adminTaps = 0;
    if (buttonBack)
        _listeners += buttonBack->OnClick.Subscribe([this] { Back(); });
    if (buttonAdmin)
        _listeners += buttonAdmin->OnClick.Subscribe([this] { AdminTapped(); });
    _listeners += InboxItemCellView::OnSelectInboxItem.Subscribe([this](const InboxMessageData& message) { Selected(message); });
    _listeners += InboxManager::OnInboxUpdated.Subscribe([this] {
        if (scrollerController)
            scrollerController->Fill();
    });
    if (IsStarted())
        ShowScreen();
}

void InboxView::ShowScreen()
{
    if (scrollerController)
        scrollerController->Fill();
    auto* inbox = InboxManager::Instance();
    Helpers::SetActive(textEmpty, !inbox || inbox->IsAllEmpty());
    // Everything is put into its hidden state first, so the tweens below have a starting point
    // even when the view is shown again.
    if (background)
        background->SetAlpha(0);
    if (container)
        container->SetAlpha(0);
    if (title)
        title->SetLocalScale({ 0, 0, 0 });
    auto sequence = engine::Sequence::Create();
    // The background fades in from 0 to 0.5 s, the title and list from 0.25 to 0.75 s.
    sequence.Insert(0, UiTweens::Fade(background, 1, 0.5f).SetEase(Ease::OutQuad))
        .Insert(0.25f, UiTweens::Scale(title, 1, 0.5f).SetEase(Ease::OutBack))
        .Insert(0.25f, UiTweens::Fade(container, 1, 0.5f).SetEase(Ease::OutQuad))
        .SetLink(this);
}

void InboxView::Back()
{
    auto sequence = engine::Sequence::Create();
    // The reverse of the opening: title and list go first, the background from 0.25 to 0.75 s.
    // Hide is appended after the last tween, so the view stays active until it has faded out.
    sequence.Insert(0, UiTweens::Scale(title, 0, 0.5f).SetEase(Ease::InBack))
        .Insert(0, UiTweens::Fade(container, 0, 0.5f).SetEase(Ease::InQuad))
        .Insert(0.25f, UiTweens::Fade(background, 0, 0.5f).SetEase(Ease::InQuad))
        .AppendCallback([this] { Hide(); })
        .SetLink(this);
}

void InboxView::AdminTapped()
{
    // Nothing but reaching the limit or enabling the view again resets the count, so the taps may
    // be far apart.
    if (++_adminTaps < AdminTaps)
        return;
    _adminTaps = 0;
    auto* user = UserManager::Instance();
    // For anyone else the taps have no visible effect, though the count starts over as well.
    if (user && user->IsAdmin)
        if (auto* views = ViewManager::Instance())
            views->Show(ViewKey::AdminPanel, {}, true);
}

void InboxView::Selected(const InboxMessageData& message)
{
    if (auto* views = ViewManager::Instance())
        views->Alert(message.Title.value_or(""), message.Content.value_or(""), "OK");
    // A message already read is still shown above but not marked a second time.
    if (!message.IsUnread())
        return;
    // For an inbox message the server is asked, and the row stays unread until its reply reaches
    // InboxManager. An announcement is marked on the device at once, which refills the list while
    // this handler is still running.
    if (!message.IsAnnouncement)
        InboxServices::MarkAsRead(message.Id);
    else if (auto* inbox = InboxManager::Instance())
        inbox->ReadAnnouncement(message.Id);
}

InboxView* BuildInboxView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    auto frame = SocialFrame::Build("Inbox", canvas, { 1100, 860 }, "INBOX");
    auto* view = frame.root->Owner()->AddComponent<InboxView>();
    view->SetKey(ViewKey::Inbox);
    view->buttonBack = frame.close;
    view->background = frame.background;
    view->container = frame.content;
    view->title = engine::RectTransform::Of(frame.title->Owner());
    // The administrators' hidden way in: five taps on the corner of the title strip.
    auto* admin = W::Rect("Admin", frame.title->Owner()->Parent(), { 0, 0.5f }, { 60, 0 }, { 100, 80 });
    // Fully transparent: the fill gives the corner an area to tap without showing it.
    W::Fill(admin, { 0, 0, 0, 0 });
    view->buttonAdmin = admin->Owner()->AddComponent<engine::Button>();

    auto* area = W::Rect("List", frame.panel->Owner(), { 0.5f, 0 }, { 0, 385 }, { ListWidth, 730 });
    W::Fill(area, { 0, 0, 0, 0.01f });
    // Cuts off the rows that scroll beyond the list area.
    area->Owner()->AddComponent<engine::RectMask2D>();
    area->Owner()->AddComponent<engine::ScrollRect>()->SetHorizontal(false);
    auto* list = area->Owner()->AddComponent<engine::ListScroller>();
    list->SetSpacing(0);
    view->scrollerController = area->Owner()->AddComponent<InboxScrollerController>();
    view->scrollerController->scroller = list;
    // Stays hidden unless both the inbox and the announcements are empty; ShowScreen decides.
    view->textEmpty = W::Label("Empty", frame.panel->Owner(), { 0.5f, 0.5f }, { 0, -40 }, { 900, 60 }, "Your inbox is empty.", 32, P::Muted);
    return view;
}

}
