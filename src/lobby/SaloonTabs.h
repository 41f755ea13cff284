/*
 * Declares the saloon picker: tabs, target-score chips, template cards and the two controllers
 * over them. The events of chips, cards and controllers are static, so a listener subscribes once
 * and keeps hearing them while the objects behind them are destroyed and rebuilt; a tab's event
 * belongs to that tab. Subscriptions last from enabling to disabling, with a card's chest taps as
 * the exception.
 */
#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Tween.h"
#include "lobby/LobbyRecords.h"
#include "ui/IStartable.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}

namespace qb {

class ChestContentDisplayer;

// One saloon tab: a selected and a normal look, one shown at a time.
class LobbySaloonTabButton final : public engine::Component {
public:
    engine::Event<int32_t> OnSelectSaloon;

    int32_t SaloonId() const { return _saloonId; }
    // Refreshes nothing by itself: the name and visibility follow at the next NameTabs of the tab
    // controller.
    void SetSaloonId(int32_t id) { _saloonId = id; }
    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetSaloonName(const std::string& name);

    // UpdateState activates exactly one of these two, following _isOn.
    engine::Handle<engine::Button> buttonSelected;
    engine::Handle<engine::Button> buttonNormal;
    engine::Handle<engine::Text> textSaloonName;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateState();

    int32_t _saloonId { 0 };
    bool _isOn { false };
    engine::Subscription _onClick;
};

// One target-score chip of the filter.
class TargetScoreItem final : public IStartable {
public:
    // Carries the score, not the chip, so a listener cannot tell chips of equal score apart.
    static inline engine::Event<int32_t> OnTargetScoreSelected;
    static constexpr engine::Color DeselectedColor { 1, 1, 1, 0.01f };

    int32_t Score() const { return _score; }
    void SetScore(int32_t score);
    bool Selected() const { return _selected; }
    void SetSelected(bool selected);

    engine::Handle<engine::Text> textScore;
    engine::Handle<engine::Text> textPts;
    engine::Handle<engine::Button> button;
    engine::Handle<engine::Image> image;

    static TargetScoreItem* Create(engine::GameObject* parent);

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    void Clicked();

    int32_t _score { 0 };
    bool _selected { false };
    engine::SubscriptionSet _subscriptions;
};

// The target-score chips of the current saloon.
class TargetScoreController final : public IStartable {
public:
    // Target points, and whether the cards are to be filled again.
    static inline engine::Event<int32_t, bool> OnTargetPointsUpdated;

    void SetTargetScores(const std::vector<int32_t>& scores);
    // Changes only the looks and raises nothing; an index past the end deselects every chip.
    void Select(size_t index);
    void SelectTargetScore(int32_t points);
    const std::vector<engine::Handle<TargetScoreItem>>& Items() const { return _targetScoreItems; }

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    void DestroyItems();

    // In the order of the scores given, so index 0 is the leftmost chip.
    std::vector<engine::Handle<TargetScoreItem>> _targetScoreItems;
    engine::SubscriptionSet _subscriptions;
};

// A game-template card: cost, target, jokers, tier, best multiplier and its join button.
class GameTemplateItem final : public IStartable {
public:
    // The tab controller dereferences the template it receives, so this must not be raised with
    // null.
    static inline engine::Event<const GameTemplateRef&> OnPlayGameTemplate;
    static constexpr const char* JokersToast = "This game has jokers shuffled in it's deck!";

    void UpdateGameTemplateData(const GameTemplateRef& gameTemplate);
    const GameTemplateRef& Data() const { return _gameTemplateData; }
    void OnClickJoin();
    void OnClickJoker();

    engine::Handle<engine::Text> textCost;
    engine::Handle<engine::Text> textTargetScore;
    engine::Handle<engine::Text> textMaxPointGapMultiplier;
    engine::Handle<engine::Button> btnJoin;
    std::vector<engine::Handle<engine::GameObject>> tierImages;
    engine::Handle<engine::Button> jokers;
    // Its children are destroyed with each new template, so nothing but chest icons should be
    // parented here.
    engine::Handle<engine::GameObject> chestHolder;
    engine::Handle<engine::Image> imageBg;
    engine::Handle<ChestContentDisplayer> chestContentDisplayer;

    static GameTemplateItem* Create(engine::GameObject* parent);

protected:
    void WhenAwake() override {}
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    void UpdateChests(const GameTemplateData& gameTemplate);

    // Null until the first UpdateGameTemplateData, and the join button does nothing until then.
    GameTemplateRef _gameTemplateData;
    engine::SubscriptionSet _subscriptions;
    // Renewed with the chest icons in UpdateChests and left alone by WhenDisabled.
    engine::SubscriptionSet _chestTaps;
};

// The saloon tabs and, under them, the cards of the chosen saloon and target score.
class LobbySaloonTabController final : public IStartable {
public:
    // True when a fill starts, false when its last card has appeared, or at once when no card
    // matches.
    static inline engine::Event<bool> OnFillingTemplatesUpdated;
    static constexpr float CardDelayStep = 0.05f;

    std::vector<engine::Handle<LobbySaloonTabButton>> tabButtons;
    // Emptied at the start of each fill, so whatever is put in here besides the cards is lost.
    engine::Handle<engine::GameObject> templatesContainer;
    engine::Handle<engine::Image> tabContainerBackground;
    // Seconds one card takes to scale in, not counting its delay.
    float gameTemplateScaleDuration { 0.25f };

    bool IsFillingTemplates() const { return _isFillingTemplates; }
    void SetIsFillingTemplates(bool filling);
    int32_t SelectedTargetPoints() const { return _selectedTargetPoints; }

    void JoinOptimumSaloon();
    // Whether the join of that saloon is the one the bar made by itself when it appeared,
    // rather than a saloon the player picked; asked once per join reply.
    bool TakeOwnJoin(int32_t saloonId);
    void UpdateTabAndContainer(int32_t saloonId);
    // Works from the current saloon and the selected points; without a current saloon it logs a
    // warning and leaves the container empty.
    void FillGameTemplates();

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    void NameTabs();
    void TargetPointsUpdated(int32_t points, bool refill);
    GameTemplateItem* FillGameTemplate(const GameTemplateRef& gameTemplate, size_t index, size_t count);

    // 0 stands for no points received yet, which makes the first ones fill the cards.
    int32_t _selectedTargetPoints { 0 };
    // The saloon whose automatic join awaits its reply, or 0 when there is none.
    int32_t _ownJoin { 0 };
    bool _isFillingTemplates { false };
    // Tween of the card built last; those of the other cards are not kept.
    engine::Tween _lastCardAppear;
    engine::SubscriptionSet _subscriptions;
};

}
