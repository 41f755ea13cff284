#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Task.h"
#include "progression/LeagueRecords.h"
#include "ui/IStartable.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class ParticleEmitter;
class RectTransform;
class Text;
}

namespace qb {

class LeagueBadge;

// The table's league button: the player's division badge and weekly rank. A rank that
// moves counts from the old rank to the new one beside a green or red arrow; an instant
// promotion pops the new badge with rays. A press opens the division's leaderboard, or,
// before the player's first finished game of the week, says how to join.
class TableLeagueButton final : public IStartable {
public:
    static constexpr const char* JoinText = "JOIN!";
    static constexpr const char* JoinTitle = "Join Super League";
    static constexpr const char* JoinMessage = "You must finish at least 1 game to join Super League!";

    // Scene settings.
    engine::Handle<LeagueBadge> leagueBadge;
    engine::Handle<engine::Text> textRank;
    engine::Handle<engine::RectTransform> redArrow;
    engine::Handle<engine::RectTransform> greenArrow;
    engine::Handle<engine::CanvasGroup> textContainer;
    engine::Handle<engine::CanvasGroup> promotedContainer;
    engine::Handle<LeagueBadge> promotedLeagueBadge;
    engine::Handle<engine::ParticleEmitter> promotedParticleRays;

    void UpdateValues(ProgressChangeDirection direction);
    void ResetAnimation();

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    void OnClick();
    engine::Task<> ChangeRankTo(int32_t rank, int32_t previousRank, ProgressChangeDirection direction);
    engine::Task<> OnInstantPromoted(LeagueDivisionData division);

    engine::Handle<engine::Button> _button;
    engine::SubscriptionSet _subscriptions;
};

// Keeps the league button clear of a notch on the left: its x is the safe area's left
// edge, never less than minLeft.
class TableLeagueButtonAdjuster final : public engine::Component {
public:
    float minLeft { 0 };

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Handle<engine::RectTransform> _rectTransform;
};

}
