/*
 * Counts down on a label inside a coroutine that ends at zero or once its component is gone.
 */
#include "table/screen/BetweenRounds.h"

#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiTweens.h"

#include <string>

namespace qb {

engine::Task<> BetweenRounds::StartCountdown()
{
    engine::Handle<BetweenRounds> self(this);
    _count = CountdownTimeSeconds;
    while (self) {
        // Shows 3, 2 and 1 at 0, 1 and 2 s and clears the text at 3 s.
        if (_count <= 0) {
            if (_textCountdown)
                _textCountdown->SetText("");
            engine::Debug::Log("Timer completed!");
            co_return;
        }
        if (_textCountdown) {
            _textCountdown->SetText(std::to_string(_count));
            UiTweens::Scale(engine::RectTransform::Of(_textCountdown->Owner()), PulseScale, PulseSeconds)
                .SetLoops(2, engine::LoopType::Yoyo);
        }
        // Lowered before the wait, so Count() reads 2 while 3 is still shown.
        --_count;
        co_await engine::Delay(1.0);
    }
}

}
