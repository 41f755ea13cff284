/*
 * Declares the widgets that present a match's outcome: a rewards row, a chest card and a player
 * card. They do not refer to one another; a caller hands each its values and, for the rewards row,
 * can await the end of the animation. Their public handles must be filled in by whoever builds the
 * widgets, as the screen builder does. Private state is small: looked-up fade groups in the row,
 * and the player and balloon timer in the card.
 */
#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "table/model/ChestDropResultData.h"
#include "table/model/Player.h"
#include "ui/IStartable.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}

namespace qb {

class ChipLabel;
class FacebookImageLoader;
class StreakIcon;

// The post-game rewards row: multiplier, pot and experience pop in one after another,
// then the win-streak bonus line; a won pot flies to the chip balance.
class PostGameRewardsView final : public IStartable {
public:
    // Used for the row's fade-in and again for each group's pop. With three groups that makes 0.4
    // + 3 × 0.4 = 1.6 seconds before the streak line.
    static constexpr float GroupSeconds = 0.4f;
    static constexpr float StreakSeconds = 0.75f;

    engine::Handle<engine::Text> textRewardPotMultiplier;
    engine::Handle<engine::Text> textPot;
    engine::Handle<engine::Text> textXp;
    engine::Handle<engine::RectTransform> multiplierTransform;
    engine::Handle<engine::RectTransform> potTransform;
    engine::Handle<engine::RectTransform> xpTransform;
    // The object whose layout is rebuilt before the pops and after each one.
    engine::Handle<engine::RectTransform> groupContainer;
    engine::Handle<engine::GameObject> winStreakBonusContainer;
    engine::Handle<StreakIcon> winStreakBonusIcon;
    engine::Handle<engine::Text> winStreakBonusText;

    void Reset();
    engine::Task<> Show(int multiplier, int xp, int64_t pot, bool won, int streakXp);

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override {}
    void WhenDisabled() override {}

private:
    // Static with a handle instead of a member function, so that after its wait it can tell
    // whether the view still exists.
    static engine::Task<> ShowGroup(engine::Handle<PostGameRewardsView> self, engine::RectTransform* group,
        engine::CanvasGroup* opacity);
    void PrepareForLayout();
    void ShowWinStreak(int streakXp);
    void FlyPotToBalance(int64_t pot);
    void RebuildLayout();

    // Null until WhenAwake has run; Show then switches the row on without a fade.
    engine::Handle<engine::CanvasGroup> _group;
    engine::Handle<engine::CanvasGroup> _multiplierGroup;
    engine::Handle<engine::CanvasGroup> _potGroup;
    engine::Handle<engine::CanvasGroup> _xpGroup;
};

// The chest the game dropped, or a notice that every chest slot is taken.
class PostGameChest final : public IStartable {
public:
    engine::Handle<engine::Image> chestImage;
    engine::Handle<engine::Text> textChestName;
    // ShowChest never leaves this and slotsFull on together, though both can be off.
    engine::Handle<engine::GameObject> newChest;
    engine::Handle<engine::GameObject> slotsFull;

    void ShowChest(const std::optional<ChestDropResultData>& drop);

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override {}
    void WhenDisabled() override {}
};

// One player's card on the post-game panel: name, picture, chips, the ready mark, the
// winner decoration and a speech balloon.
class AvatarPostGame final : public engine::Component {
public:
    // Counted from the moment ShowChat is called, so it includes the 0.3 seconds in which the
    // balloon grows.
    static constexpr float BalloonHoldSeconds = 2.5f;

    engine::Handle<engine::Text> textPlayerName;
    // The name's first letter, seen until a picture arrives.
    engine::Handle<engine::Text> textInitial;
    engine::Handle<engine::CanvasGroup> textReady;
    engine::Handle<engine::GameObject> chatBalloon;
    engine::Handle<engine::Text> chatBalloonText;
    engine::Handle<FacebookImageLoader> facebookImageLoader;
    engine::Handle<ChipLabel> chipLabel;
    engine::Handle<engine::CanvasGroup> winnerBackground;
    // Its active flag is also the record of the winner state, which IsWinnerShown reads back.
    engine::Handle<engine::GameObject> winnerGroup;
    engine::Handle<engine::RectTransform> winnerText;
    engine::Handle<engine::RectTransform> leftTrompet;
    engine::Handle<engine::RectTransform> rightTrompet;

    const std::optional<qb::Player>& Player() const { return _player; }
    void SetPlayer(const qb::Player& player);
    // False for every id until SetPlayer has been called.
    bool HasPlId(int playerId) const { return _player && _player->Id == playerId; }
    void SetReady(bool ready);
    void ShowChat(const std::string& text, bool stationary);
    void SetWinner(bool isWinner, bool animated);
    void Reset();
    bool IsWinnerShown() const;

protected:
    void Awake() override;
    void OnDisable() override;
    // The pending hide has no use once the card is gone, so its timer is stopped here.
    void OnDestroy() override { _balloonHold.Kill(); }

private:
    static engine::Task<> AnimateWinner(engine::Handle<AvatarPostGame> self);
    void HideBalloon();

    // A copy made by SetPlayer: later changes to the caller's object do not show until it is
    // passed in again.
    std::optional<qb::Player> _player;
    engine::Tween _balloonHold;
};

}
