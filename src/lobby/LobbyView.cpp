/*
 * Runs what happens whenever the lobby page is shown and passes lobby, matchmaking and game events
 * on to its overlays. Start and later enables both lead to RunEntrySequence, which picks the
 * welcome page, the join that follows the tutorial, or the prompts for a returning player. The
 * tutorial path continues through events: the joined saloon leads to a table list request, and the
 * updated list to a seat. Delayed calls and subscriptions last only while the page is enabled,
 * whereas the visit count and the suggestions already made outlive a disable.
 */
#include "lobby/LobbyView.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "engine/DelayedCall.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "foundation/AdsManager.h"
#include "foundation/Helpers.h"
#include "foundation/NotificationManager.h"
#include "foundation/RatingManager.h"
#include "foundation/SoundManager.h"
#include "foundation/StorageManager.h"
#include "lobby/LobbyHeader.h"
#include "lobby/LobbyManager.h"
#include "lobby/LobbyMatchMaking.h"
#include "lobby/LobbyNeighbours.h"
#include "lobby/LobbyTableList.h"
#include "lobby/LobbyTemplateSelector.h"
#include "lobby/SaloonTabs.h"
#include "net/LeagueServices.h"
#include "net/LobbyServices.h"
#include "net/NetworkManager.h"
#include "net/UserServices.h"
#include "table/model/ActionDispatcher.h"
#include "table/model/GameManager.h"
#include "table/model/TutorialManager.h"
#include "ui/ViewManager.h"

#include <fmt/format.h>

namespace qb {

using engine::Debug;

namespace {

// Does nothing when there is no ViewManager.
void Open(ViewKey key)
{
    if (auto* views = ViewManager::Instance())
        views->Show(key, {}, true);
}

}

void LobbyView::Start()
{
    SetIsStarted(true);
    if (lobbyTemplateSelectorPopup)
        lobbyTemplateSelectorPopup->Owner()->SetActive(false);
    if (lobbyTableScrollerPopup)
        lobbyTableScrollerPopup->Owner()->SetActive(false);
    Debug::Log("OnLeftSaloon");
    // From here on OnEnable runs the entry sequence itself.
    _started = true;
    RunEntrySequence();
}

void LobbyView::OnEnable()
{
    _subscriptions += LobbyManager::OnLeftSaloon.Subscribe([] { Debug::Log("OnLeftSaloon"); });
    _subscriptions += LobbyManager::OnJoinedSaloon.Subscribe([this] { SaloonJoined(); });
    _subscriptions += LobbyManager::OnJoinedMatchMaking.Subscribe([this](const GameTemplateRef& gameTemplate) {
        if (lobbyMatchMaking)
            lobbyMatchMaking->Show(gameTemplate);
    });
    _subscriptions += LobbyManager::OnLeftMatchMaking.Subscribe([this] {
        if (lobbyMatchMaking)
            lobbyMatchMaking->Hide();
    });
    _subscriptions += LobbyManager::OnMatchMakingFound.Subscribe([this](const TableData& table) {
        Debug::Log(fmt::format("When making found. {}", table.Id));
        if (lobbyMatchMaking)
            lobbyMatchMaking->MatchReady(table);
    });
    _subscriptions += LobbyManager::OnTablesUpdated.Subscribe([this] { ChooseTutorialTable(); });
    // Two separate events hand over to the game: this one closes the matchmaking overlay, and
    // WhenGameStarted opens the table.
    _subscriptions += ActionDispatcher::WhenGameIsStarting.Subscribe([this] {
        if (lobbyMatchMaking)
            lobbyMatchMaking->CloseForGame();
    });
    _subscriptions += ActionDispatcher::WhenGameStarted.Subscribe([](const GameStart&) { Open(ViewKey::Table); });
    // After an app restart the next counted visit is a first one again and shows no prompts.
    _subscriptions += NetworkManager::OnAppRestarted.Subscribe([this] { _openedLobbyCount = 0; });
    _subscriptions += SoundManager::OnMusicEnabledUpdated.Subscribe([this] { RefreshMusic(); });
    if (lobbyMatchMaking)
        lobbyMatchMaking->Owner()->SetActive(false);
    if (lobbyTableScrollerPopup)
        _onTablePopupHidden = lobbyTableScrollerPopup->OnHidden.Subscribe([this] { ShowEarnChipsSuggestions(); });
    // An enable that comes before Start skips this, because Start runs the sequence itself;
    // otherwise the first visit would run it twice.
    if (_started)
        RunEntrySequence();
}

void LobbyView::OnDisable()
{
    _subscriptions.Reset();
    // Released before the table popup is hidden below, so that closing it along with the page does
    // not bring up an earn-chips suggestion.
    _onTablePopupHidden.Reset();
    // The pending calls would otherwise open a view, or seat the player, after the lobby has been
    // left.
    _welcomeDelay.Kill();
    _suggestionDelay.Kill();
    _tutorialTableRetry.Kill();
    if (auto* network = NetworkManager::Instance())
        network->StopPinging();
    if (lobbyTemplateSelectorPopup && lobbyTemplateSelectorPopup->Owner()->ActiveSelf())
        lobbyTemplateSelectorPopup->Hide();
    if (lobbyTableScrollerPopup && lobbyTableScrollerPopup->Owner()->ActiveSelf())
        lobbyTableScrollerPopup->Hide();
}

// ---------------------------------------------------------------- entry sequence

void LobbyView::RunEntrySequence()
{
    if (lobbyHeader)
        lobbyHeader->UpdateUserInfo();
    auto* storage = StorageManager::Instance();
    // Without a StorageManager the welcome branch below is taken as well.
    if (storage && storage->IsWelcomeShown()) {
        auto* tutorial = TutorialManager::Instance();
        // The flag stays set until SaloonJoined clears it. This path returns before the visit is
        // counted, so it does not use up the prompt-free first visit.
        if (tutorial && tutorial->JoinFirstSaloonAfterTutorial) {
            JoinFirstSaloon();
            return;
        }
        if (auto* notifications = NotificationManager::Instance())
            notifications->CheckPermissions();
        if (auto* lobby = LobbyManager::Instance())
            lobby->InitFirstLaunchQueue();
        CheckReturnToLobbyTriggers();
        FinishEntrySequence();
        return;
    }
    Debug::LogWarning("- Starting Welcome!");
    _welcomeDelay = engine::DelayedCall(float(WelcomeDelay), [] { Open(ViewKey::Welcome); });
    FinishEntrySequence();
}

void LobbyView::FinishEntrySequence()
{
    // Pinging stops in OnDisable and starts again here; the check avoids a second start.
    if (auto* network = NetworkManager::Instance(); network && !network->IsPinging())
        network->StartPinging();
    RefreshMusic();
    UserServices::GetRewards();
    UserServices::GetFriendRequests();
    LeagueServices::GetProgress();
}

void LobbyView::JoinFirstSaloon()
{
    try {
        auto* lobby = LobbyManager::Instance();
        // An empty saloon list means no join is sent, and the tutorial flag stays set for the next
        // entry.
        if (lobby && !lobby->Saloons().empty())
            LobbyServices::JoinSaloon(lobby->Saloons().front()->Id);
    } catch (const std::exception& error) {
        Debug::LogException(error, "JoinFirstSaloon");
    }
}

void LobbyView::HandleClickWatchAds() { Open(ViewKey::FreeCoins); }

// The first visit after start-up shows none of these; later visits show at most one.
void LobbyView::CheckReturnToLobbyTriggers()
{
    // Every visit looks at the rating conditions: the first one of a run counts the
    // launch and starts the prompt's clock, so a later visit of the run can find them met.
    if (auto* rating = RatingManager::Instance())
        rating->CanShowRateMyApp();
    // previous is the count before this visit and the field the count including it: on the fourth
    // visit previous is 3 and _openedLobbyCount is 4.
    const int previous = _openedLobbyCount++;
    if (previous == 0)
        return;
    if (CheckRateUsTrigger())
        return;
    auto* user = UserManager::Instance();
    // Tests for equality, so the prompt has one chance per run, on visit 4. If the rating prompt
    // opened on that visit, the chance has passed.
    if (_openedLobbyCount == SaveProgressVisit && user && user->ProgressUnsaved()) {
        Open(ViewKey::SaveProgress);
        return;
    }
    // Any earlier purchase spares the player this ad. With no UserManager the ad is still
    // requested.
    if (!user || !user->DidPurchaseSomething())
        if (auto* ads = AdsManager::Instance())
            ads->ShowInterstitialAd();
    ShowEarnChipsSuggestions();
}

bool LobbyView::CheckRateUsTrigger()
{
    auto* rating = RatingManager::Instance();
    auto* game = GameManager::Instance();
    // The shown flag lives on the RatingManager, so it holds beyond this page. The store
    // conditions come last and are asked only after a won game.
    if (!rating || !game || rating->RateUsViewShown || !game->Session().WonLastGame || !rating->AreConditionsMet())
        return false;
    // Set before the view opens, so a second call cannot open it again.
    rating->RateUsViewShown = true;
    Open(ViewKey::RateUs);
    return true;
}

void LobbyView::RefreshMusic()
{
    auto* sound = SoundManager::Instance();
    if (!audioSource || !sound)
        return;
    // Acts only when the setting and the source disagree, so repeated calls neither restart the
    // track nor stop it twice. The object is activated before Play, since a source on an inactive
    // object cannot be heard.
    if (sound->IsMusicEnabled() && !audioSource->IsPlaying()) {
        audioSource->Owner()->SetActive(true);
        audioSource->Play();
    } else if (!sound->IsMusicEnabled() && audioSource->IsPlaying()) {
        audioSource->Stop();
        audioSource->Owner()->SetActive(false);
    }
}

void LobbyView::ShowEarnChipsSuggestions()
{
    auto* user = UserManager::Instance();
    auto* lobby = LobbyManager::Instance();
    // Suggestions are for players holding less than ten times the cheapest table's cost. With a
    // minimum of 100, a balance of 999 qualifies and 1000 does not.
    if (!user || !lobby || user->Chips() >= lobby->MinTableCost * 10)
        return;
    auto& neighbours = LobbyNeighboursSeam.Get();
    auto fresh = [this](EarnChipsSuggestion suggestion) { return !_shownEarnChipsSuggestions.contains(suggestion); };
    // The order is the priority, and one call suggests at most one thing. A kind that was already
    // suggested or does not apply now falls through to the next, and when none is left nothing
    // opens.
    if (fresh(EarnChipsSuggestion::WatchWin) && !neighbours.IsWatchWinCompleted())
        Suggest(EarnChipsSuggestion::WatchWin, ViewKey::WatchAndEarn);
    else if (fresh(EarnChipsSuggestion::FreeLuckyWheel) && neighbours.IsFreeLuckyWheelAvailable())
        Suggest(EarnChipsSuggestion::FreeLuckyWheel, ViewKey::LuckyWheel);
    else if (fresh(EarnChipsSuggestion::PiggyBank) && neighbours.CanUnlockPiggyBank())
        Suggest(EarnChipsSuggestion::PiggyBank, ViewKey::PiggyBank);
}

void LobbyView::Suggest(EarnChipsSuggestion suggestion, ViewKey key)
{
    // Marked when scheduled, not when opened, so a further call during the delay does not pick the
    // same kind. The set is not cleared here, so a kind comes up once per view object.
    _shownEarnChipsSuggestions.insert(suggestion);
    _suggestionDelay = engine::DelayedCall(float(SuggestionDelay), [key] { Open(key); });
}

// ---------------------------------------------------------------- saloons and the tutorial

void LobbyView::SaloonJoined()
{
    auto* tutorial = TutorialManager::Instance();
    if (tutorial && tutorial->JoinFirstSaloonAfterTutorial) {
        // Passes the tutorial on from choosing a saloon to choosing a table. The second flag is
        // set before the list is requested, because ChooseTutorialTable ignores updates while it
        // is false.
        tutorial->JoinFirstSaloonAfterTutorial = false;
        tutorial->JoinFirstTableAfterTutorial = true;
        if (auto* lobby = LobbyManager::Instance())
            LobbyServices::GetTableList(lobby->CurrentSaloon.get());
        return;
    }
    // The tab bar moves to the saloon that suits the balance each time the lobby shows:
    // that join is no pick of the player's, and the lobby stays in view.
    auto* lobby = LobbyManager::Instance();
    // A join the tab bar made itself is recognised here and does not open the table popup.
    if (saloonTabs && lobby && lobby->CurrentSaloon && saloonTabs->TakeOwnJoin(lobby->CurrentSaloon->Id))
        return;
    if (lobbyTableScrollerPopup)
        lobbyTableScrollerPopup->Owner()->SetActive(true);
}

// After the tutorial the player is seated at the first table with a free seat, as soon
// as the list has one.
void LobbyView::ChooseTutorialTable()
{
    auto* tutorial = TutorialManager::Instance();
    auto* lobby = LobbyManager::Instance();
    // Both table updates and the retry come through here. Once the flag is cleared, a late call
    // from either does nothing.
    if (!tutorial || !lobby || !tutorial->JoinFirstTableAfterTutorial)
        return;
    for (const auto& table : lobby->Tables())
        if (table.HasEmptySeats()) {
            LobbyServices::JoinTable(table.Id);
            tutorial->JoinFirstTableAfterTutorial = false;
            return;
        }
    // With no free seat the list is looked at again after 3 seconds. The retry only rereads the
    // lobby's tables and sends no request; an update arriving sooner runs the same check.
    _tutorialTableRetry = engine::DelayedCall(float(TutorialTableRetry), [this] { ChooseTutorialTable(); });
}

}
