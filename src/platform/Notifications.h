#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

enum class NotificationPermission { NotDetermined, Denied, Authorized, Provisional };
const char* NotificationPermissionName(NotificationPermission permission);

// One reminder: due a whole number of seconds after it is scheduled.
struct LocalNotification {
    std::string Identifier;
    std::string Title;
    std::string Body;
    int64_t Seconds { 0 };
    bool Repeats { false };
};

// The device's local-notification kit.
class NotificationKit {
public:
    virtual ~NotificationKit() = default;
    virtual void GetSettings(std::function<void(NotificationPermission)> onAnswer) = 0;
    // Asks for alert, badge and sound together, with the kit's explanation before the system prompt.
    virtual void RequestAuthorization(std::function<void(NotificationPermission)> onAnswer) = 0;
    // onDone gets an error text, empty on success.
    virtual void Schedule(const LocalNotification& notification, std::function<void(const std::string& error)> onDone) = 0;
    virtual void Cancel(const std::string& identifier) = 0;

    static NotificationKit& Current();
    static void Install(std::shared_ptr<NotificationKit> kit);
};

struct PushSubscription {
    std::string Id;
    bool OptedIn { false };
};

// The push-notification service.
class PushService {
public:
    virtual ~PushService() = default;
    virtual void Initialize(const std::string& applicationId) = 0;
    virtual std::optional<PushSubscription> Subscription() const = 0;
    // Called on the main thread whenever the subscription changes.
    virtual void SetSubscriptionObserver(std::function<void(const PushSubscription&)> observer) = 0;
    virtual void AddTag(const std::string& key, const std::string& value) = 0;

    static PushService& Current();
    static void Install(std::shared_ptr<PushService> service);
};

}
