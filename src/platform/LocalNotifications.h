#pragma once

#include "platform/Notifications.h"

#include <map>
#include <vector>

namespace platform {

// Local notifications on this machine: the pending ones are kept in the preferences (so
// they outlive a run, as the device's would) and listed in the log. Tests script the
// permission the player gives and a scheduler failure.
class LocalNotificationKit final : public NotificationKit {
public:
    static constexpr const char* PreferenceKey = "local_notifications";

    void SetPermission(NotificationPermission permission) { _permission = permission; }
    void SetAnswerOnRequest(NotificationPermission permission) { _answerOnRequest = permission; }
    void SetScheduleError(std::string error) { _scheduleError = std::move(error); }
    int Requests() const { return _requests; }

    // The pending notifications by identifier, as stored.
    std::map<std::string, LocalNotification> Pending() const;

    void GetSettings(std::function<void(NotificationPermission)> onAnswer) override;
    void RequestAuthorization(std::function<void(NotificationPermission)> onAnswer) override;
    void Schedule(const LocalNotification& notification, std::function<void(const std::string& error)> onDone) override;
    void Cancel(const std::string& identifier) override;

private:
    NotificationPermission _permission { NotificationPermission::NotDetermined };
    NotificationPermission _answerOnRequest { NotificationPermission::Authorized };
    std::string _scheduleError;
    int _requests { 0 };
    std::shared_ptr<bool> _alive { std::make_shared<bool>(true) };
};

// A push service on this machine with a scriptable subscription.
class LocalPushService final : public PushService {
public:
    // Changes the subscription and tells the observer, as the service would.
    void SetSubscription(std::optional<PushSubscription> subscription);
    const std::string& ApplicationId() const { return _applicationId; }
    const std::map<std::string, std::string>& Tags() const { return _tags; }
    void SetTagFailure(std::string error) { _tagFailure = std::move(error); }

    void Initialize(const std::string& applicationId) override { _applicationId = applicationId; }
    std::optional<PushSubscription> Subscription() const override { return _subscription; }
    void SetSubscriptionObserver(std::function<void(const PushSubscription&)> observer) override { _observer = std::move(observer); }
    void AddTag(const std::string& key, const std::string& value) override;

private:
    std::optional<PushSubscription> _subscription;
    std::function<void(const PushSubscription&)> _observer;
    std::map<std::string, std::string> _tags;
    std::string _applicationId;
    std::string _tagFailure;
};

}
