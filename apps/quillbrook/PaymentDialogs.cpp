/*
 * Queues purchase questions and puts them to the player one at a time through the navigator's
 * alert. Ask adds to the queue, AskNext shows the front question or waits for the alert to be
 * free, and Answered reports the choice and moves on. The object must be owned by a shared_ptr,
 * because the callbacks hold it weakly.
 */
#include "PaymentDialogs.h"

#include "engine/DelayedCall.h"
#include "engine/GameObject.h"
#include "ui/View.h"
#include "ui/ViewManager.h"

#include <string>
#include <utility>

namespace qb {

void PaymentDialogs::Ask(const platform::BillingProduct& product, Answer answer)
{
    _waiting.push_back({ product, std::move(answer) });
    // A dialog closed without an answer (the screens were reset) asks nothing any more.
    if (_state == State::Showing && !AlertOpen())
        _state = State::Idle;
    if (_state == State::Idle)
        AskNext();
    else if (_state == State::Showing)
        RaiseDialog();
}

void PaymentDialogs::AskNext()
{
    auto* views = ViewManager::Instance();
    if (_waiting.empty() || !views) {
        // Without a navigator the waiting purchases are refused. The queue is emptied first, so an
        // answer that calls Ask cannot change the deque being walked.
        for (auto& question : std::exchange(_waiting, {}))
            question.answer(false);
        _state = State::Idle;
        return;
    }
    // The alert keeps the message it shows when asked again, so the next waits for it to go.
    if (AlertOpen()) {
        // In this state Ask just queues, which keeps a single retry running.
        _state = State::WaitingForAlert;
        engine::DelayedCall(AlertFreeCheckSeconds, [self = weak_from_this()] {
            if (auto dialogs = self.lock())
                dialogs->AskNext();
        }, true);
        return;
    }
    Question question = std::move(_waiting.front());
    _waiting.pop_front();
    _state = State::Showing;
    const auto& product = question.product;
    const std::string title = product.Title.empty() ? product.StoreProductId : product.Title;
    auto answerWith = [self = weak_from_this(), answer = std::move(question.answer)](bool paid) {
        if (auto dialogs = self.lock())
            dialogs->Answered(answer, paid);
    };
    views->AlertUnclosable("Confirm Purchase", "Buy " + title + "? This store is a local stand-in: no money is taken.",
        "BUY", [answerWith] { answerWith(true); }, "CANCEL", [answerWith] { answerWith(false); });
}

// The answer is taken by value, so it outlives the alert's handler if that is replaced during the
// call.
void PaymentDialogs::Answered(Answer answer, bool paid)
{
    answer(paid);
    AskNext();
}

bool PaymentDialogs::AlertOpen()
{
    auto* views = ViewManager::Instance();
    return views && views->IsOpen(ViewKey::Alert);
}

void PaymentDialogs::RaiseDialog() const
{
    if (auto* views = ViewManager::Instance())
        if (auto* alert = views->Find(ViewKey::Alert))
            alert->Owner()->SetAsLastSibling();
}

}
