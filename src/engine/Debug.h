#pragma once

#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog { class logger; }

namespace engine {

enum class LogLevel { Log, Warning, Error, Exception };

// The engine's console: every subsystem logs through these four levels.
class Debug final {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& error, std::string_view context = {});

    static std::shared_ptr<spdlog::logger> Logger();
    // What is wrong with the QB_LOG_LEVEL setting, if anything.
    static std::optional<std::string> SettingProblem();
};

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Records what the console writes while it is alive; tests assert on it.
class ConsoleCapture final {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    bool ContainsText(std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    void Clear();

    struct Store;

private:
    std::shared_ptr<Store> _store;
    std::shared_ptr<void> _sink;
};

}
