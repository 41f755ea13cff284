#pragma once

#include "engine/Event.h"
#include "engine/Task.h"
#include "foundation/ViewExtras.h"
#include "ui/View.h"

#include <string>

namespace engine {
class GameObject;
}

namespace qb {

class MovingCurrencyAnimation;

// Chips (or gems) fly from a point into a counting balance; the end is reported with the
// opener's location and animation id. One fly-in per opening.
class CurrencyAddedView final : public View {
public:
    static inline engine::Event<CurrencyAddedLocation, const std::string& /*animationId*/> OnCurrencyAnimationFinished;

    MovingCurrencyAnimation* _movingChipsAnimation { nullptr };
    MovingCurrencyAnimation* _movingGemsAnimation { nullptr };

    void Initialize() override {}
    void Reopened() override {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Task<> StartNextFrame(int run);
    void Run();
    void Finished();

    CurrencyAddedExtras _extras;
    engine::SubscriptionSet _listeners;
    int _run { 0 };
};

CurrencyAddedView* BuildCurrencyAddedView(engine::GameObject* canvas);

}
