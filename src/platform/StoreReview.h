#pragma once

#include <memory>

namespace platform {

// The store's own review prompt.
class StoreReview {
public:
    virtual ~StoreReview() = default;
    virtual void RequestReview() = 0;

    static StoreReview& Current();
    static void Install(std::shared_ptr<StoreReview> review);
};

// On this machine the prompt is only counted and logged.
class LocalStoreReview final : public StoreReview {
public:
    void RequestReview() override;
    int Requests() const { return _requests; }

private:
    int _requests { 0 };
};

}
