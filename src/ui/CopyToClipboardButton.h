#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Sequence.h"
#include "ui/IStartable.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}

namespace qb {

// Copies a text to the clipboard and shows a label that rises, stays and fades out
// within 2 s.
class CopyToClipboardButton final : public IStartable {
public:
    static constexpr engine::Vector3 CopyMovePosition { 0, 60, 0 };

    // Scene settings.
    engine::Text* textToCopy { nullptr };
    engine::CanvasGroup* textCopied { nullptr };

    void OnClickCopy();

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _clickSubscription.Reset(); }

private:
    void PlayCopiedAnimation();

    engine::Button* _button { nullptr };
    engine::Subscription _clickSubscription;
    engine::Sequence _copiedSequence;
};

}
