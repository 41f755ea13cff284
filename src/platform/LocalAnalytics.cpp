/*
 * Writes analytics events as lines of a local file and answers the crash reports' dependency check
 * from a preset status. LogEvent filters out identifying parameters, builds one JSON object from
 * the rest and appends it, throwing if the file cannot be opened. Both services are reached
 * through Installed, which keeps a separate instance for each pair of interface and local class.
 */
#include "platform/LocalAnalytics.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "platform/Answer.h"
#include "platform/InstalledService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace platform {

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Keys and texts that would identify the player or carry a credential stay off the file.
bool Identifying(const std::string& key, const AnalyticsValue& value)
{
    // Lowercasing makes the match ignore case: "User_ID" and "AccessToken" are caught, while
    // "valid" passes because it ends in "id" without the underscore.
    const std::string name = Lower(key);
    if (name == "id" || name.ends_with("_id") || name.find("token") != std::string::npos || name.find("mail") != std::string::npos)
        return true;
    // An address can hide under a harmless key, so text values are searched as well; numbers and
    // other types are judged by their key alone.
    const auto* text = std::get_if<std::string>(&value);
    return text && text->find('@') != std::string::npos;
}

// An empty variable counts as unset. QB_STATE_DIR is used exactly as given, while the other two
// choices get a quillbrook folder; without HOME the path is relative to the working directory.
std::filesystem::path StateDirectory()
{
    if (const char* state = std::getenv("QB_STATE_DIR"); state && *state)
        return state;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "quillbrook";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "state" / "quillbrook";
}

}

Analytics& Analytics::Current() { return *Installed<Analytics, LocalAnalytics>(); }
// Installing null brings back the local service, because the next Installed call creates one
// whenever the pointer is empty.
void Analytics::Install(std::shared_ptr<Analytics> service) { Installed<Analytics, LocalAnalytics>() = std::move(service); }

CrashReports& CrashReports::Current() { return *Installed<CrashReports, LocalCrashReports>(); }
void CrashReports::Install(std::shared_ptr<CrashReports> service)
{
    Installed<CrashReports, LocalCrashReports>() = std::move(service);
}

const char* DependencyStatusName(DependencyStatus status)
{
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enum, for example one cast from an integer.
    return "UnavailableOther";
}

std::filesystem::path LocalAnalytics::DefaultFile() { return StateDirectory() / "analytics.jsonl"; }

void LocalAnalytics::LogEvent(const std::string& name, const AnalyticsParameters& parameters)
{
    // The exchange clears the failure before throwing, so exactly one call fails, and it fails
    // before anything is written.
    if (auto failure = std::exchange(_nextFailure, std::nullopt))
        throw std::runtime_error(*failure);
    // The ordered type keeps parameters in the order they are added and puts "event" ahead of
    // "params" in the line.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) {
        if (Identifying(key, value)) {
            // Only the key is logged, never the value, and the event is still written with its
            // remaining parameters.
            engine::Debug::LogWarning("Analytics parameter '" + key + "' of " + name + " left out: it would identify the player");
            continue;
        }
        std::visit([&, &key = key](const auto& v) { params[key] = v; }, value);
    }
    std::error_code error;
    // A failure here is not reported on its own; if the directory is really missing, the open
    // below fails and the stream check throws.
    std::filesystem::create_directories(_file.parent_path(), error);
    std::ofstream out(_file, std::ios::app);
    // dump() without indentation escapes line breaks inside texts, so one event always takes one
    // line.
    out << nlohmann::ordered_json { { "event", name }, { "params", params } }.dump() << '\n';
    if (!out)
        throw std::runtime_error("could not write " + _file.string());
}

void LocalCrashReports::CheckAndFixDependencies(std::function<void(DependencyStatus)> onAnswer)
{
    // The status is copied at the time of the call, and the answer does not touch this object. The
    // callback must not be empty, as it is called unchecked.
    Answer(0, [status = _status, onAnswer = std::move(onAnswer)] { onAnswer(status); });
}

}
