#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "progression/ChallengeData.h"
#include "ui/IStartable.h"
#include "ui/View.h"

#include <optional>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}

namespace qb {

class CountdownText;
class ProgressBar;

// One challenge row: the task, the stake it asks for, the rewards, and either the
// progress with Play or Claim once it is done. It keeps its own copy of the challenge.
class ChallengeItem final : public IStartable {
public:
    engine::Text* textChallenge { nullptr };
    engine::Text* textBets { nullptr };
    engine::Text* textKeys { nullptr };
    engine::Text* textChips { nullptr };
    engine::GameObject* keyLabel { nullptr };
    engine::GameObject* chipsLabel { nullptr };
    ProgressBar* progressBar { nullptr };
    engine::Button* buttonPlay { nullptr };
    engine::Button* buttonClaim { nullptr };

    void UpdateChallengeItem(const ChallengeData& challenge);
    bool HasId(int32_t id) const { return _challenge && _challenge->Id == id; }
    const std::optional<ChallengeData>& Challenge() const { return _challenge; }

    // The stake a challenge without a stake condition plays at, from the chips.
    static int64_t StakeForAnyBet(int64_t chips, int64_t minTableCost, int64_t maxTableCost);

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _listeners.Reset(); }

private:
    void Play();
    void Claim();

    engine::Button* _rowButton { nullptr };
    std::optional<ChallengeData> _challenge;
    engine::SubscriptionSet _listeners;
};

// The daily and weekly challenges in two sections, each with the time to its renewal.
class ChallengesView final : public View {
public:
    static constexpr float SlideDistance = 740;

    engine::RectTransform* _dailyChallengesContainer { nullptr };
    engine::RectTransform* _weeklyChallengesContainer { nullptr };
    engine::Button* _buttonClose { nullptr };
    engine::Button* _buttonModalClose { nullptr };
    engine::RectTransform* _contentTransform { nullptr };
    engine::CanvasGroup* _background { nullptr };
    CountdownText* _countdownDailyRefresh { nullptr };
    CountdownText* _countdownWeeklyRefresh { nullptr };

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void ShowPopup();
    void FillLists();
    void RewardClaimed(int32_t id, int64_t chips, int64_t tokens, int64_t points);
    void Close();

    engine::Vector2 _shownPosition;
    engine::Vector2 _hiddenPosition;
    bool _positionsKnown { false };
    engine::SubscriptionSet _listeners;
};

ChallengesView* BuildChallengesView(engine::GameObject* canvas);

}
