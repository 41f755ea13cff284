#pragma once

#include "platform/Billing.h"

#include <deque>
#include <functional>
#include <memory>

namespace qb {

// The local store's payment dialog, shown in the navigator's alert. Like a store's payment
// sheet it asks about one purchase at a time and stays above the shop's loader: a purchase
// asked while another is being answered (a second tap on the shop) raises the dialog back
// above the loader its order brought up, and is asked once the alert has gone.
class PaymentDialogs final : public std::enable_shared_from_this<PaymentDialogs> {
public:
    using Answer = std::function<void(bool paid)>;

    // How often a waiting purchase looks again whether the alert has gone.
    static constexpr float AlertFreeCheckSeconds = 0.1f;

    void Ask(const platform::BillingProduct& product, Answer answer);

private:
    enum class State { Idle, Showing, WaitingForAlert };
    struct Question {
        platform::BillingProduct product;
        Answer answer;
    };

    void AskNext();
    void Answered(Answer answer, bool paid);
    static bool AlertOpen();
    void RaiseDialog() const;

    std::deque<Question> _waiting;
    State _state { State::Idle };
};

}
