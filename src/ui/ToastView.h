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

    // Scene references, set by the builder.
    engine::RectTransform* container { nullptr };
    engine::Text* textMessage { nullptr };
    engine::Button* btnClose { nullptr };

    void Initialize() override {}
    void Reopened() override;
    void OnClickClose();

    size_t QueuedCount() const { return _queue.size(); }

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

    engine::CanvasGroup* _canvasGroup { nullptr };
    engine::Vector3 _appearPosition;
    engine::Vector3 _hiddenPosition;
    bool _started { false };
    bool _leaving { false };
    std::deque<ToastExtras> _queue;
    std::optional<ToastExtras> _currentExtras;
    engine::Tween _fadeDelayedCall;
    engine::Subscription _closeSubscription;
};

ToastView* BuildToastView(engine::GameObject* canvas);

}
