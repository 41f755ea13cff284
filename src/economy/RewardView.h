#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Task.h"
#include "foundation/ViewExtras.h"
#include "ui/View.h"

#include <deque>
#include <optional>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class ParticleEmitter;
class Text;
}

namespace qb {

class GenericRewardItem;

// Shows a stack of rewards one tile after another, runs the opener's completion action,
// then collects the tiles with a burst of each one's currency and closes. Opened again
// while it shows, it queues the new rewards and shows them after the current ones, so no
// completion action is lost.
class RewardView final : public View {
public:
    static constexpr double RewardRemoveDelay = 0.5;
    static constexpr float RewardDestroyDuration = 0.5f;
    static constexpr float TileSpacing = 280;

    engine::CanvasGroup* _background { nullptr };
    engine::GameObject* _container { nullptr };
    engine::CanvasGroup* currencyHolder { nullptr };
    engine::Text* textChips { nullptr };
    engine::Text* textGems { nullptr };
    engine::Text* textKeys { nullptr };
    engine::ParticleEmitter* particleChips { nullptr };
    engine::ParticleEmitter* particleGems { nullptr };
    engine::ParticleEmitter* particleKeys { nullptr };
    engine::Button* buttonCollect { nullptr };

    void Initialize() override {}
    void Reopened() override;
    size_t QueuedCount() const { return _queue.size(); }
    size_t ShownCount() const { return _shown.size(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Open();
    engine::Task<> Run(int run);
    engine::Task<> ShowRewards(int run);
    engine::Task<> Collect(int run);
    void FillBalances();
    engine::ParticleEmitter* ParticleFor(CurrencyType currency) const;
    bool Current(int run) const { return run == _run; }
    void RunPendingCallbacks();

    std::optional<RewardViewExtras> _extras;
    std::deque<RewardViewExtras> _queue;
    std::vector<engine::Handle<GenericRewardItem>> _shown;
    bool _callbackDone { true };
    bool _running { false };
    int _run { 0 };
};

RewardView* BuildRewardView(engine::GameObject* canvas);

}
