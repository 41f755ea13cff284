/*
 * Four league screens share one shape: public widget pointers that start null, a Start and
 * OnEnable pair for the lifecycle, and private helpers behind them. Three of them keep their event
 * subscriptions in a set that is emptied on disable, while the table's side panel holds none. The
 * free functions at the end take a canvas and return the view as a raw pointer.
 */
#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "progression/LeagueRecords.h"
#include "ui/View.h"

namespace engine {
// Forward declarations are enough for types used here only through pointers. Vectors, tweens and
// subscription sets are held by value, so their headers must be included in full.
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}

namespace qb {

class LeagueBadge;
class LeagueCountdownTimer;
class LeagueDivisionRankingScrollerController;
class LeagueItemCellView;
class LeftPopupAnimation;
class TabGroup;

// Last week's outcome: promoted, demoted or safe, with the key reward to claim.
class LeagueResultView final : public View {
public:
    engine::Button* buttonContinue { nullptr };
    engine::Button* buttonClaim { nullptr };
    engine::Text* _textKeyReward { nullptr };
    LeagueItemCellView* leagueResultItem { nullptr };
    LeagueBadge* prevLeagueBadge { nullptr };
    LeagueBadge* leagueBadge { nullptr };
    engine::Text* textResultType { nullptr };
    engine::Text* textDescription { nullptr };
    engine::CanvasGroup* _background { nullptr };
    engine::CanvasGroup* _content { nullptr };

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Start() override;
    void OnEnable() override;
    // Emptying the set on each disable stops a hidden view from reacting, and lets a later enable
    // subscribe afresh without doubling its listeners.
    void OnDisable() override { _listeners.Reset(); }

private:
    void Refresh();
    void Fill();
    void AnimateShow();
    void AnimateDivisionChange(const LeagueDivisionData* previous);
    void ReadResult();
    void AnimateHide();

    // Unit scale until another value is stored, so an early read does not collapse the badge to
    // nothing.
    engine::Vector3 _badgeScale { 1, 1, 1 };
    // Held as a member so that the tween can still be reached after the method that starts it has
    // returned.
    engine::Tween _animation;
    engine::SubscriptionSet _listeners;
};

// The player's division this week: badge, reward, the week's countdown and the leaderboard.
class LeagueSummaryView final : public View {
public:
    LeagueCountdownTimer* leagueCountdownTimer { nullptr };
    engine::Button* buttonClose { nullptr };
    LeagueBadge* leagueBadge { nullptr };
    engine::Text* textRewardTokens { nullptr };
    engine::Text* textCurrentDivision { nullptr };
    engine::CanvasGroup* background { nullptr };
    engine::RectTransform* leftGroup { nullptr };
    // The leaderboard, the buddies' ranking and every division.
    TabGroup* listTabs { nullptr };

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void Refresh();

    engine::Vector2 _initialPosition;
    engine::Vector2 _finalPosition;
    engine::SubscriptionSet _listeners;
};

// The table's side panel: the division, the chips left to an instant promotion and the leaderboard.
class LeagueLeaderboardView final : public View {
public:
    LeftPopupAnimation* animation { nullptr };
    engine::Text* textCurrentDivision { nullptr };
    engine::Text* textInstantPromoteChips { nullptr };
    LeagueBadge* currentDivisionBadge { nullptr };

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Start() override;
    // There is no matching OnDisable here because this view has no subscription set to empty.
    void OnEnable() override;

private:
    void Refresh();
};

// The first word about the league; dismissing it tells the server.
class WelcomeToLeaguesView final : public View {
public:
    engine::Button* buttonPlay { nullptr };
    engine::Button* buttonClose { nullptr };
    LeagueBadge* leagueBadge { nullptr };

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void Dismiss();

    engine::SubscriptionSet _listeners;
};

LeagueResultView* BuildLeagueResultView(engine::GameObject* canvas);
LeagueSummaryView* BuildLeagueSummaryView(engine::GameObject* canvas);
LeagueLeaderboardView* BuildLeagueLeaderboardView(engine::GameObject* canvas);
WelcomeToLeaguesView* BuildWelcomeToLeaguesView(engine::GameObject* canvas);

}
