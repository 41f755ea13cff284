/*
 * Shows administrators the table's current state and sends the player's hand as a bug report when
 * a button is pressed. Both components read the table through TableReadoutSeam, so they need no
 * table to be present. BuildTableReadouts puts the button inside the tracker's strip, so hiding
 * the strip hides the button with it.
 */
#include "account/TableReadouts.h"

#include "account/AccountLook.h"
#include "account/UserManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "net/UserServices.h"
#include "ui/WidgetFactory.h"

namespace qb {

void GameStateTracker::WhenStarted()
{
    if (display)
        display->SetActive(false);
}

void GameStateTracker::WhenAddedToScene()
{
    auto* user = UserManager::Instance();
    const bool admin = user && user->IsAdmin;
    // Checked anew on each call, so a change in IsAdmin takes effect the next time this runs.
    if (display)
        display->SetActive(admin);
    // The subscription reports only changes, so the present state has to be read once here.
    if (admin && label)
        label->SetText(TableReadoutSeam->StateName());
}

void GameStateTracker::WhenEnabled()
{
    _onStateChanged = TableReadoutSeam->WhenStateChanged([this](const std::string& state) {
        if (label)
            label->SetText(state);
    });
}

void HandBugReporter::Start()
{
    if (button)
        _onClick = button->OnClick.Subscribe([this] { Report(); });
}

void HandBugReporter::Report()
{
    // With no table shown, both strings are empty and the report is still sent.
    const auto hand = TableReadoutSeam->PlayerHand().value_or(TableReadout::HandCards {});
    engine::Debug::Log("Ids = " + hand.Ids);
    engine::Debug::Log("Cards = " + hand.Readable);
    UserServices::BugReport(hand.Ids, hand.Readable);
}

void BuildTableReadouts(engine::GameObject* parent)
{
    using W = WidgetFactory;
    auto* holder = engine::RectTransform::CreateObject("Table Readouts", parent);
    holder->Place({ 1, 0 }, { -200, 40 }, { 360, 50 });
    auto* strip = W::Panel("Game State Tracker", holder->Owner(), look::Centre, { 0, 0 }, { 360, 50 }, W::Palette::Strip);
    // The tracker sits on the holder, not the strip, because deactivating its own object would
    // take the tracker down too.
    auto* tracker = holder->Owner()->AddComponent<GameStateTracker>();
    tracker->display = strip->Owner();
    tracker->label = W::Label("State", strip->Owner(), look::Centre, { 0, 0 }, { 340, 44 }, "", 24,
        engine::TextAnchor::MiddleCenter, look::Cream);
    auto* reporter = W::LabelledButton("Report Hand", strip->Owner(), { 0, 0.5f }, { -90, 0 }, { 160, 50 }, "Report hand",
        W::Palette::Neutral);
    reporter->Owner()->AddComponent<HandBugReporter>()->button = reporter;
}

}
