#pragma once

#include "platform/Analytics.h"

#include <filesystem>
#include <map>
#include <optional>

namespace platform {

// Analytics on this machine: each event is one JSON line {"event", "params"} appended to
// a file in the user's state directory. A parameter that would carry a token, an id or an
// e-mail address is left out and logged.
class LocalAnalytics final : public Analytics {
public:
    explicit LocalAnalytics(std::filesystem::path file = DefaultFile()) : _file(std::move(file)) {}

    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    // For tests: the next LogEvent throws this text.
    void SetNextFailure(std::string error) { _nextFailure = std::move(error); }
    const std::filesystem::path& File() const { return _file; }

    // $QB_STATE_DIR, else $XDG_STATE_HOME/quillbrook, else ~/.local/state/quillbrook; then analytics.jsonl.
    static std::filesystem::path DefaultFile();

private:
    std::filesystem::path _file;
    std::optional<std::string> _nextFailure;
};

// Crash reports on this machine: it keeps the reports' user and keys in memory only and
// answers its dependency check on the next frame with a scriptable status.
class LocalCrashReports final : public CrashReports {
public:
    void SetStatus(DependencyStatus status) { _status = status; }

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> onAnswer) override;
    void ReportUncaughtExceptionsAsFatal() override { _fatalReports = true; }
    void SetDebugLogLevel() override { _debugLog = true; }
    void SetUserId(const std::string& userId) override { _userId = userId; }
    void SetCustomKey(const std::string& key, const std::string& value) override { _keys[key] = value; }

    bool ReportsFatal() const { return _fatalReports; }
    bool LogsDebug() const { return _debugLog; }
    const std::string& UserId() const { return _userId; }
    const std::map<std::string, std::string>& Keys() const { return _keys; }

private:
    DependencyStatus _status { DependencyStatus::Available };
    bool _fatalReports { false };
    bool _debugLog { false };
    std::string _userId;
    std::map<std::string, std::string> _keys;
};

}
