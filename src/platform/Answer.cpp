#include "platform/Answer.h"

#include "engine/MainThread.h"
#include "engine/Time.h"

#include <memory>

namespace platform {

namespace {

void PostWhenDue(double dueRealTime, std::shared_ptr<std::function<void()>> callback)
{
    engine::MainThread::Post([dueRealTime, callback] {
        if (engine::Time::RealTime() + 1e-9 < dueRealTime) {
            PostWhenDue(dueRealTime, callback);
            return;
        }
        (*callback)();
    });
}

}

void Answer(double delaySeconds, std::function<void()> callback)
{
    double due = engine::Time::RealTime() + (delaySeconds > 0 ? delaySeconds : 0);
    PostWhenDue(due, std::make_shared<std::function<void()>>(std::move(callback)));
}

}

namespace platform {

void Answer(double delaySeconds, std::weak_ptr<void> guard, std::function<void()> callback)
{
    Answer(delaySeconds, [guard = std::move(guard), callback = std::move(callback)] {
        if (!guard.expired())
            callback();
    });
}

}
