/*
 * Declares the interfaces through which the client reports product events and crashes. Callers
 * reach a service through its static Current, and Install puts another implementation behind it,
 * held by shared pointer. An event is a name with an ordered list of parameters, each a text or a
 * 64-bit integer.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

using AnalyticsValue = std::variant<std::string, int64_t>;
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

// The product-analytics service, with its own predefined event and parameter names.
class Analytics {
public:
    // The service recognizes these names by their exact spelling; a changed one would count as a
    // custom event.
    static constexpr const char* EventLogin = "login";
    static constexpr const char* EventSignUp = "sign_up";
    static constexpr const char* EventLevelUp = "level_up";
    static constexpr const char* EventTutorialBegin = "tutorial_begin";
    static constexpr const char* EventTutorialComplete = "tutorial_complete";
    static constexpr const char* ParameterMethod = "method";
    static constexpr const char* ParameterSource = "source";
    static constexpr const char* ParameterLevel = "level";

    virtual ~Analytics() = default;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;

    // Gives a reference without ownership, so ask again instead of storing it across an Install.
    static Analytics& Current();
    static void Install(std::shared_ptr<Analytics> service);
};

// Available is the one good answer; the others tell why the service cannot be used.
enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
const char* DependencyStatusName(DependencyStatus status);

// The crash-reporting service.
class CrashReports {
public:
    virtual ~CrashReports() = default;
    // Checks, and where it can fixes, what the service needs; the answer may come on any thread.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> onAnswer) = 0;
    virtual void ReportUncaughtExceptionsAsFatal() = 0;
    virtual void SetDebugLogLevel() = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;

    static CrashReports& Current();
    static void Install(std::shared_ptr<CrashReports> service);
};

}
