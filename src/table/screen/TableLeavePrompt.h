/*
 * Declares the leave prompt, which is opened through Show and closes itself after either button is
 * pressed.
 */
#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "ui/IStartable.h"

namespace engine {
class Button;
class Text;
}

namespace qb {

class PanelAnimation;

// The confirmation shown before leaving a running game; it states the chips lost.
class TableLeavePrompt final : public IStartable {
public:
    static constexpr const char* LeaveTutorialMessage = "Are you sure you want to exit tutorial?";

    // Scene settings.
    engine::Handle<engine::Button> buttonLeave;
    engine::Handle<engine::Button> buttonStay;
    engine::Handle<engine::Text> textWarning;

    void Show();
    void Close();

protected:
    void WhenAwake() override;
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    void OnClickLeave();
    void WritePenalty();

    // Looked up on the prompt's own object and may be empty, in which case Close works without it.
    engine::Handle<PanelAnimation> _panelAnimation;
    // Filled on enabling and emptied on disabling, so reopening the prompt does not double its
    // handlers.
    engine::SubscriptionSet _subscriptions;
};

}
