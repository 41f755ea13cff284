#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "foundation/ViewExtras.h"
#include "ui/View.h"

#include <deque>
#include <optional>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}

namespace qb {

// A short message that drops in from above, stays for its close delay (real time) and
// leaves. Toasts asked for while one is on display wait in a queue and follow one
// another, each dropping in anew, without an exit in between.
class ToastView final : public View {
public:
    static constexpr float ShowDuration = 0.4f;
    static constexpr float HideDuration = 0.4f;
    // Where the toast's centre rests: a height on the screen (its fraction from the bottom)
    // and a shift from it. Near the top as a rule; at the table below the opponent's seat
    // and the piles, over the empty felt above the hand, whatever the screen's shape.
    struct Rest {
        float anchorY;
        float offsetY;
    };
    static constexpr Rest TopRest { 1, -110 };
    static constexpr Rest TableRest { 0.4f, 0 };

    // Scene references, set by the builder.
    engine::RectTransform* container { nullptr };
    engine::Text* textMessage { nullptr };
    engine::Button* btnClose { nullptr };

    void Initialize() override {}
    void Reopened() override;
    void OnClickClose();

    size_t QueuedCount() const { return _queue.size(); }
    // Takes effect from the next toast that drops in.
    void SetRest(Rest rest) { _rest = rest; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fill();
    void Display(ToastExtras extras);
    void Enter(float closeDelay);
    void CloseStep();

    engine::Vector2 AppearPosition() const { return { 0, _rest.offsetY }; }
    engine::Vector2 HiddenPosition() const;

    engine::CanvasGroup* _canvasGroup { nullptr };
    Rest _rest { TopRest };
    bool _started { false };
    bool _leaving { false };
    std::deque<ToastExtras> _queue;
    std::optional<ToastExtras> _currentExtras;
    engine::Tween _fadeDelayedCall;
    engine::Subscription _closeSubscription;
};

ToastView* BuildToastView(engine::GameObject* canvas);

}
