/*
 * Keeps pending reminders as one JSON object in the player preferences, keyed by identifier, and
 * plays the permission and push services from values held in memory. Schedule and Cancel each read
 * the whole object, change one entry and write it back; Pending turns the same object into
 * notifications. The kit's callbacks go through Answer with the _alive flag, while the push
 * observer is called directly inside SetSubscription.
 */
#include "platform/LocalNotifications.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"
#include "platform/Answer.h"
#include "platform/InstalledService.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <stdexcept>

namespace platform {

namespace {

int64_t UnixSecondsNow()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// The stored list; a broken one is logged and read as empty.
nlohmann::json Stored()
{
    // The "{}" default lets a first run read as an empty list without logging an error.
    auto text = engine::PlayerPrefs::GetString(LocalNotificationKit::PreferenceKey, "{}");
    // With exceptions off, broken text gives a discarded value, which fails the is_object test
    // just as a valid array or number does.
    auto stored = nlohmann::json::parse(text, nullptr, false);
    if (stored.is_object())
        return stored;
    engine::Debug::LogError("Stored local notifications are unreadable; starting with none");
    return nlohmann::json::object();
}

void Store(const nlohmann::json& pending) { engine::PlayerPrefs::SetString(LocalNotificationKit::PreferenceKey, pending.dump()); }

}

NotificationKit& NotificationKit::Current() { return *Installed<NotificationKit, LocalNotificationKit>(); }
void NotificationKit::Install(std::shared_ptr<NotificationKit> kit) { Installed<NotificationKit, LocalNotificationKit>() = std::move(kit); }

PushService& PushService::Current() { return *Installed<PushService, LocalPushService>(); }
void PushService::Install(std::shared_ptr<PushService> service) { Installed<PushService, LocalPushService>() = std::move(service); }

const char* NotificationPermissionName(NotificationPermission permission)
{
    switch (permission) {
    case NotificationPermission::NotDetermined: return "NotDetermined";
    case NotificationPermission::Denied: return "Denied";
    case NotificationPermission::Authorized: return "Authorized";
    case NotificationPermission::Provisional: return "Provisional";
    }
    return "NotDetermined";
}

void LocalNotificationKit::GetSettings(std::function<void(NotificationPermission)> onAnswer)
{
    // The permission is read when the answer runs, so a change made while it is waiting is the one
    // reported.
    Answer(0, _alive, [this, onAnswer = std::move(onAnswer)] { onAnswer(_permission); });
}

void LocalNotificationKit::RequestAuthorization(std::function<void(NotificationPermission)> onAnswer)
{
    ++_requests;
    Answer(0, _alive, [this, onAnswer = std::move(onAnswer)] {
        // The permission changes here and not at the request, so the old value holds until the
        // answer is delivered.
        _permission = _answerOnRequest;
        onAnswer(_permission);
    });
}

void LocalNotificationKit::Schedule(const LocalNotification& notification, std::function<void(const std::string&)> onDone)
{
    // Copied so that this call reports the error that decided its outcome, even if the scripted
    // one changes before the answer. A non-empty error leaves the store untouched.
    std::string error = _scheduleError;
    if (error.empty()) {
        auto pending = Stored();
        // An identifier already pending is replaced. The due time is absolute: 60 seconds
        // scheduled at Unix time 1000 is stored as 1060.
        pending[notification.Identifier] = { { "title", notification.Title }, { "body", notification.Body },
            { "seconds", notification.Seconds }, { "due", UnixSecondsNow() + notification.Seconds } };
        Store(pending);
        engine::Debug::Log("Local notification " + notification.Identifier + " scheduled in "
            + std::to_string(notification.Seconds) + " s: " + notification.Title);
    }
    Answer(0, _alive, [error, onDone = std::move(onDone)] {
        if (onDone)
            onDone(error);
    });
}

void LocalNotificationKit::Cancel(const std::string& identifier)
{
    auto pending = Stored();
    // Erasing by key returns the number removed, so an unknown identifier causes no write and no
    // log line.
    if (pending.erase(identifier) == 0)
        return;
    Store(pending);
    engine::Debug::Log("Local notification " + identifier + " cancelled");
}

std::map<std::string, LocalNotification> LocalNotificationKit::Pending() const
{
    std::map<std::string, LocalNotification> pending;
    const auto stored = Stored();
    for (const auto& [id, entry] : stored.items()) {
        // value() throws on anything but an object, so other entries are passed over.
        if (!entry.is_object())
            continue;
        pending[id] = { id, entry.value("title", ""), entry.value("body", ""), entry.value("seconds", int64_t { 0 }), false };
    }
    return pending;
}

void LocalPushService::SetSubscription(std::optional<PushSubscription> subscription)
{
    _subscription = std::move(subscription);
    // The observer takes a subscription and not an optional, so clearing it with nullopt calls
    // nobody.
    if (_subscription && _observer)
        _observer(*_subscription);
}

void LocalPushService::AddTag(const std::string& key, const std::string& value)
{
    // Thrown before the assignment, so a failed call leaves Tags() unchanged.
    if (!_tagFailure.empty())
        throw std::runtime_error(_tagFailure);
    _tags[key] = value;
}

}
