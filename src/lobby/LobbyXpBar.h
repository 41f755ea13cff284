#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Seam.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class RectTransform;
class Text;
}

namespace qb {

class BadgeNotification;
class Level;

// What the lobby's experience bar asks of the level ladder: the name of a level, how far
// through it an XP value is, and the level rewards waiting to be claimed. The level
// manager answers.
class LobbyLevelProgress {
public:
    virtual ~LobbyLevelProgress() = default;
    virtual std::string NameOf(const Level& level) const = 0;
    virtual float ProgressOf(const Level& level, int xp) const = 0;
    virtual int UnclaimedRewardCount() const = 0;
    virtual engine::Subscription WhenUnclaimedRewardsUpdated(std::function<void()> updated) = 0;
};

namespace detail {
// No ladder: the bar stays empty and no reward waits.
struct NoLobbyLevelProgress final : LobbyLevelProgress {
    std::string NameOf(const Level&) const override { return {}; }
    float ProgressOf(const Level&, int) const override { return 0; }
    int UnclaimedRewardCount() const override { return 0; }
    engine::Subscription WhenUnclaimedRewardsUpdated(std::function<void()>) override { return {}; }
};
}

inline engine::Seam<LobbyLevelProgress> LobbyLevelProgressSeam { "LobbyLevelProgress",
    std::make_shared<detail::NoLobbyLevelProgress>() };

// The header's progress through the current level, with the level's name and a badge of
// the level rewards waiting.
class LobbyXpBar final : public engine::Component {
public:
    static constexpr float FillSeconds = 1;

    engine::RectTransform* fill { nullptr };
    engine::Text* textLevel { nullptr };
    BadgeNotification* levelRewardNotification { nullptr };
    float _maxFillWidth { 100 };

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _subscriptions.Reset(); }

private:
    void Shown();
    void UpdateLevel();
    void UpdateBadge();

    bool _started { false };
    float _fillHeight { 0 };
    engine::SubscriptionSet _subscriptions;
};

// The bar as the header shows it: a track that is also the button to the experience screen.
LobbyXpBar* BuildLobbyXpBar(engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size);

}
