/*
 * Builds the lottery screen and fills its rows with fixed sample records. BuildLotteryView creates
 * the panel, the close button and three pages; each page builder adds a tab component, creates its
 * rows and stores them in the tab's list. When a tab starts, it pairs that list with its samples
 * through FillRows, and each row writes one record into its labels. The rows therefore have to be
 * in the list before Start runs.
 */
#include "economy/lottery/LotteryView.h"

#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "lobby/LobbyWidgets.h"
#include "ui/ProgressBar.h"
#include "ui/TabGroup.h"
#include "ui/WidgetFactory.h"
#include "ui/WidgetKit.h"

namespace qb {

using engine::Vector2;
using W = LobbyWidgets;
using P = LobbyPalette;

namespace {

constexpr Vector2 Centre { 0.5f, 0.5f };

// Pairs rows and records by index and stops at the shorter list, so with 5 rows and 3 records the
// last two rows keep the empty text they were built with. A null row is skipped together with its
// record, which keeps later pairs aligned.
template <class Row, class Record>
void FillRows(const std::vector<Row*>& rows, const std::vector<Record>& records)
{
    for (size_t i = 0; i < rows.size() && i < records.size(); ++i)
        if (rows[i])
            rows[i]->Fill(records[i]);
}

}

void LotteryItem::OnEnable()
{
    if (_buttonBuyTickets)
        _click = _buttonBuyTickets->OnClick.Subscribe([] {});
}

void LotteryItem::Fill(const LotteryData& lottery)
{
    if (_textJackpot)
        _textJackpot->SetText(Helpers::ToCurrency(lottery.jackpot));
    if (_textAttendees)
        _textAttendees->SetText("Attendees: " + std::to_string(lottery.currentAttendees) + "/" + std::to_string(lottery.maxAttendees));
    if (_textYourTickets)
        _textYourTickets->SetText("Your Tickets: " + std::to_string(lottery.yourTickets));
    if (_progressBar)
        _progressBar->SetValues(lottery.currentAttendees, lottery.maxAttendees, true);
}

void LotteryYourTicketsItem::Fill(const LotteryTicketData& ticket)
{
    if (_textWinnerName)
        _textWinnerName->SetText(ticket.winnerName);
    // Only exactly 1 takes the singular, so 0 would read as "0 tickets."
    if (_textNumberOfTickets)
        _textNumberOfTickets->SetText("You bought " + std::to_string(ticket.numberOfTickets)
            + (ticket.numberOfTickets == 1 ? " ticket." : " tickets."));
    if (_textJackpot)
        _textJackpot->SetText(Helpers::ToCurrency(ticket.jackpot));
}

void LotteryWinnerItem::Fill(const LotteryWinnerData& winner)
{
    if (_textWinning)
        _textWinning->SetText(Helpers::ToCurrency(winner.winnings));
    if (_textWinnerName)
        _textWinnerName->SetText(winner.winnerName);
}

std::vector<LotteryData> PlayLotteryTab::SampleLotteries()
{
    // Values go by position, in the field order of LotteryData: jackpot, current and maximum
    // attendees, entry fee, own tickets. Fill does not display the entry fee. The first record
    // shows as 10/50 attendees.
    return { { 1000000, 10, 50, 10000, 1 }, { 10000000, 50, 100, 100000, 2 }, { 100000000, 120, 150, 1000000, 4 } };
}

std::vector<LotteryTicketData> TicketsTab::SampleTickets()
{
    return { { "Nora Pike", 3, 10000 }, { "Theo Vance", 2, 1000000 }, { "Lena Frost", 4, 100000 }, { "Max Dorn", 1, 1000000 } };
}

std::vector<LotteryWinnerData> LotteryWinnerTab::SampleWinners()
{
    // The amount comes first, as LotteryWinnerData declares it before the name, while the ticket
    // records start with the name. Reordering the fields means reordering these values too.
    return { { 10000, "Rosa Brook" }, { 100000, "Milo Hart" }, { 1000000, "Ivy Lane" }, { 1000000, "Otto Reed" }, { 1000000, "June Moss" } };
}

void PlayLotteryTab::Start() { FillRows(_lotteryItems, SampleLotteries()); }

void TicketsTab::Start() { FillRows(_lotteryYourTicketsItems, SampleTickets()); }

void LotteryWinnerTab::Start() { FillRows(_lotteryWinnerItems, SampleWinners()); }

void LotteryView::OnEnable()
{
    View::OnEnable();
    // Subscribed on each enable and reset in OnDisable, so showing the screen again does not stack
    // handlers.
    if (buttonClose)
        _close = buttonClose->OnClick.Subscribe([this] { Hide(); });
}

// ---------------------------------------------------------------- builder

namespace {

constexpr Vector2 RowSize { 1100, 120 };

engine::RectTransform* Row(const std::string& name, engine::GameObject* page, size_t index)
{
    // Each row sits 136 below the one before, so rows 120 high leave a gap of 16. Index 0 gives
    // -80, index 1 gives -216 and index 4, the last winner row, gives -624.
    return W::FramedPanel(name, page, { 0.5f, 1 }, { 0, -80 - 136 * static_cast<float>(index) }, RowSize, P::FeltDark, P::Gold, 3);
}

engine::GameObject* Page(const std::string& name, engine::GameObject* parent)
{
    // The pages share one position and size, so they overlap and rely on the tab group that
    // receives them as its contents.
    auto* page = W::Rect(name, parent, { 0.5f, 1 }, { 0, -520 }, { 1200, 700 });
    return page->Owner();
}

engine::GameObject* LotteriesPage(engine::GameObject* parent)
{
    auto* page = Page("Lotteries", parent);
    auto* tab = page->AddComponent<PlayLotteryTab>();
    for (size_t i = 0; i < 3; ++i) {
        auto* row = Row("Lottery", page, i);
        auto* item = row->Owner()->AddComponent<LotteryItem>();
        W::Label("Jackpot Caption", row->Owner(), { 0, 0.5f }, { 150, 24 }, { 260, 30 }, "JACKPOT", 20, P::Muted);
        // Built empty because Fill writes the amount later. The caption above is fixed text, so no
        // pointer to it is kept.
        item->_textJackpot = W::Label("Jackpot", row->Owner(), { 0, 0.5f }, { 150, -14 }, { 260, 50 }, "", 38, P::Gold);
        item->_textAttendees = W::Label("Attendees", row->Owner(), Centre, { -40, 24 }, { 360, 30 }, "", 24);
        item->_progressBar = WidgetKit::Bar("Fill", row->Owner(), Centre, { -40, -16 }, { 360, 28 });
        item->_textYourTickets = W::Label("Your Tickets", row->Owner(), Centre, { 250, 0 }, { 220, 40 }, "", 24);
        item->_buttonBuyTickets = W::Button("Buy Tickets", row->Owner(), { 1, 0.5f }, { -110, 0 }, { 180, 70 }, "BUY", P::Play, 28);
        tab->_lotteryItems.push_back(item);
    }
    return page;
}

engine::GameObject* TicketsPage(engine::GameObject* parent)
{
    auto* page = Page("Tickets", parent);
    auto* tab = page->AddComponent<TicketsTab>();
    // Four rows for the four records of SampleTickets; a further record would be ignored until a
    // row is added here.
    for (size_t i = 0; i < 4; ++i) {
        auto* row = Row("Ticket", page, i);
        auto* item = row->Owner()->AddComponent<LotteryYourTicketsItem>();
        item->_textWinnerName = W::Label("Name", row->Owner(), { 0, 0.5f }, { 200, 0 }, { 340, 50 }, "", 30, P::Cream,
            engine::TextAnchor::MiddleLeft);
        item->_textNumberOfTickets = W::Label("Tickets", row->Owner(), Centre, { 40, 0 }, { 360, 40 }, "", 26);
        item->_textJackpot = W::Label("Jackpot", row->Owner(), { 1, 0.5f }, { -170, 0 }, { 300, 50 }, "", 34, P::Gold);
        tab->_lotteryYourTicketsItems.push_back(item);
    }
    return page;
}

engine::GameObject* WinnersPage(engine::GameObject* parent)
{
    auto* page = Page("Winners", parent);
    auto* tab = page->AddComponent<LotteryWinnerTab>();
    for (size_t i = 0; i < 5; ++i) {
        auto* row = Row("Winner", page, i);
        auto* item = row->Owner()->AddComponent<LotteryWinnerItem>();
        // Left-aligned so that names of different lengths start at the same edge.
        item->_textWinnerName = W::Label("Name", row->Owner(), { 0, 0.5f }, { 240, 0 }, { 420, 50 }, "", 32, P::Cream,
            engine::TextAnchor::MiddleLeft);
        item->_textWinning = W::Label("Winnings", row->Owner(), { 1, 0.5f }, { -200, 0 }, { 340, 50 }, "", 36, P::Gold);
        tab->_lotteryWinnerItems.push_back(item);
    }
    return page;
}

}

LotteryView* BuildLotteryView(engine::GameObject* canvas)
{
    // Declared first so that it lives until the return and spans the AddComponent calls and the
    // pointer assignments that follow them.
    engine::BuildScope scope;
    auto* root = WidgetFactory::ScreenRoot("Lottery Screen", canvas)->Owner();
    WidgetFactory::Backdrop(root);
    auto* panel = W::FramedPanel("Panel", root, Centre, { 0, 0 }, { 1300, 1000 }, P::Felt, P::Gold, 6);
    auto* view = root->AddComponent<LotteryView>();
    W::Label("Title", panel->Owner(), { 0.5f, 1 }, { 0, -55 }, { 800, 70 }, "CHIP LOTTERY", 56, P::Gold);
    view->buttonClose = W::Button("Close", panel->Owner(), { 1, 1 }, { -50, -50 }, { 70, 70 }, "X", P::Red, 36);
    auto* tabs = WidgetKit::Tabs("Tabs", panel->Owner(), { 0.5f, 1 }, { 0, -140 }, { 900, 70 }, { "LOTTERIES", "MY TICKETS", "WINNERS" });
    // The order has to match the captions above, because the two lists correspond only by
    // position. A braced list is evaluated left to right, so the pages are also created in that
    // order.
    tabs->_contents = { LotteriesPage(panel->Owner()), TicketsPage(panel->Owner()), WinnersPage(panel->Owner()) };
    view->SetKey(ViewKey::Lottery);
    return view;
}

}
