/*
 * Holds one process-wide review prompt in a lazily filled slot, so a caller always gets an object:
 * the local counting one unless another was installed.
 */
#include "platform/StoreReview.h"

#include "engine/Application.h"
#include "engine/Debug.h"

namespace platform {

namespace {

std::shared_ptr<StoreReview>& Installed()
{
    static std::shared_ptr<StoreReview> review;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        engine::Application::AddResetHook([] { review.reset(); });
    }
    // Refills the slot after a reset or Install(nullptr), so Current() can dereference it.
    if (!review)
        review = std::make_shared<LocalStoreReview>();
    return review;
}

}

StoreReview& StoreReview::Current() { return *Installed(); }
void StoreReview::Install(std::shared_ptr<StoreReview> review) { Installed() = std::move(review); }

void LocalStoreReview::RequestReview()
{
    ++_requests;
    engine::Debug::Log("The store's review prompt is shown");
}

}
