#pragma once

#include "engine/Event.h"
#include "engine/Seam.h"
#include "ui/IStartable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
}

namespace qb {

// What the testers' readouts read of the table, which the table layer answers.
class TableReadout {
public:
    struct HandCards {
        std::string Ids;      // each card's id followed by a blank, in hand order
        std::string Readable; // each card's text form followed by a blank
    };

    virtual ~TableReadout() = default;
    virtual std::string StateName() const = 0;
    virtual engine::Subscription WhenStateChanged(std::function<void(const std::string&)> changed) = 0;
    // The player's hand, or none when no table is shown.
    virtual std::optional<HandCards> PlayerHand() const = 0;
};

namespace detail {
struct NoTableReadout final : TableReadout {
    std::string StateName() const override { return "Unstated"; }
    engine::Subscription WhenStateChanged(std::function<void(const std::string&)>) override { return {}; }
    std::optional<HandCards> PlayerHand() const override { return std::nullopt; }
};
}

inline engine::Seam<TableReadout> TableReadoutSeam { "TableReadout", std::make_shared<detail::NoTableReadout>() };

// The table's state for administrators. The tracker stays active to hear each return to
// the scene; what it shows is its display.
class GameStateTracker final : public IStartable {
public:
    engine::GameObject* display { nullptr };
    engine::Text* label { nullptr };

protected:
    void WhenAwake() override {}
    void WhenStarted() override;
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override { _onStateChanged.Reset(); }

private:
    engine::Subscription _onStateChanged;
};

// Logs the player's hand for a bug report.
class HandBugReporter final : public engine::Component {
public:
    engine::Button* button { nullptr };
    void Report();

protected:
    void Start() override;
    void OnDestroy() override { _onClick.Reset(); }

private:
    engine::Subscription _onClick;
};

// Both readouts in the lower-right corner of their parent; the tracker shows itself to
// administrators only.
void BuildTableReadouts(engine::GameObject* parent);

}
