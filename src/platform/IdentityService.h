#pragma once

#include "engine/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// A user of the identity service.
struct IdentityUser {
    std::string UserId;
    std::string DisplayName;
    std::string Email;
    std::string PhotoUrl;
    std::string ProviderId;
    bool IsValid { true };
};

enum class ServiceTaskStatus { Completed, Canceled, Faulted };

struct IdentityTokenResult {
    ServiceTaskStatus Status { ServiceTaskStatus::Completed };
    std::string Token;
    std::string Error;
};

// The identity service's auth object. Callbacks and notifications come on the main thread.
class IdentityService {
public:
    virtual ~IdentityService() = default;

    virtual std::optional<IdentityUser> CurrentUser() const = 0;
    // Notified whenever the signed-in user may have changed.
    virtual engine::Subscription SubscribeStateChanged(std::function<void()> listener) = 0;
    virtual void GetIdToken(bool forceRefresh, std::function<void(const IdentityTokenResult&)> callback) = 0;
    virtual void SignOut() = 0;

    static IdentityService& Current();
    static void Install(std::shared_ptr<IdentityService> service);
};

}
