#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Tween.h"
#include "ui/View.h"

#include <set>

namespace engine {
class AudioSource;
}

namespace qb {

class LobbyChestHolder;
class LobbyHeader;
class LobbyMatchMaking;
class LobbySaloonTabController;
class LobbyTableScrollerPopup;
class LobbyTemplateSelectorPopup;

enum class EarnChipsSuggestion { None = 0, WatchWin = 1, FreeLuckyWheel = 2, PiggyBank = 3 };

// The lobby page: header, saloon tabs and templates, chest slots, and the overlays it
// routes the lobby model's events to. Each time it is shown it runs its entry sequence;
// when the server starts a game it closes the matchmaking overlay and opens the table.
class LobbyView final : public View {
public:
    static constexpr double WelcomeDelay = 0.5;
    static constexpr double SuggestionDelay = 0.25;
    static constexpr double TutorialTableRetry = 3;
    static constexpr int SaveProgressVisit = 4;

    void Initialize() override {}
    void Reopened() override {}

    void JoinFirstSaloon();
    void HandleClickWatchAds();
    void CheckReturnToLobbyTriggers();
    // Opens the rating prompt after a won game when the store rating may be asked for.
    bool CheckRateUsTrigger();
    void ShowEarnChipsSuggestions();
    // Plays the lobby music while music is on, stops it while it is off.
    void RefreshMusic();
    int OpenedLobbyCount() const { return _openedLobbyCount; }

    engine::Handle<LobbyHeader> lobbyHeader;
    engine::Handle<LobbyMatchMaking> lobbyMatchMaking;
    engine::Handle<LobbyTableScrollerPopup> lobbyTableScrollerPopup;
    engine::Handle<LobbyTemplateSelectorPopup> lobbyTemplateSelectorPopup;
    engine::Handle<LobbySaloonTabController> saloonTabs;
    engine::Handle<LobbyChestHolder> chestHolder;
    // The lobby music's looping source, on a child of the page so that silencing it
    // leaves the page shown.
    engine::Handle<engine::AudioSource> audioSource;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RunEntrySequence();
    void FinishEntrySequence();
    void SaloonJoined();
    void ChooseTutorialTable();
    void Suggest(EarnChipsSuggestion suggestion, ViewKey key);

    int _openedLobbyCount { 0 };
    bool _started { false };
    std::set<EarnChipsSuggestion> _shownEarnChipsSuggestions;
    engine::Tween _welcomeDelay;
    engine::Tween _suggestionDelay;
    engine::Tween _tutorialTableRetry;
    engine::SubscriptionSet _subscriptions;
    engine::Subscription _onTablePopupHidden;
};

}
