#include "platform/Answer.h"

#include "engine/Delay.h"
#include "engine/Task.h"

namespace platform {

namespace {

// Waits on the engine's scheduler, which holds the answer until it is due and drops it
// when the engine is reset, so an answer never reaches a later run.
engine::Task<> AnswerWhenDue(double delaySeconds, std::function<void()> callback)
{
    if (delaySeconds > 0)
        co_await engine::DelayRealtime(delaySeconds);
    else
        co_await engine::NextFrame();
    callback();
}

}

void Answer(double delaySeconds, std::function<void()> callback)
{
    engine::FireAndForget(AnswerWhenDue(delaySeconds, std::move(callback)), "Platform answer");
}

void Answer(double delaySeconds, std::weak_ptr<void> guard, std::function<void()> callback)
{
    Answer(delaySeconds, [guard = std::move(guard), callback = std::move(callback)] {
        if (!guard.expired())
            callback();
    });
}

}
