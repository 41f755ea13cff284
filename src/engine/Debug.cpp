/*
 * Sends the engine's messages to one spdlog logger on stderr and lets a ConsoleCapture record them
 * alongside. The logger is built on first use, which is when QB_LOG_LEVEL takes effect. The Log
 * calls go out as spdlog levels, and ToLevel maps these back for captured entries. Each capture
 * adds its own sink on construction and removes that same sink on destruction, so several can
 * record at once.
 */
#include "engine/Debug.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

// Shared by a capture and its sink, so it lasts as long as either. It has its own mutex because
// the capture's readers do not take the sink's lock.
struct ConsoleCapture::Store {
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
};

namespace {

LogLevel ToLevel(spdlog::level::level_enum level)
{
    switch (level) {
    case spdlog::level::warn: return LogLevel::Warning;
    case spdlog::level::err: return LogLevel::Error;
    case spdlog::level::critical: return LogLevel::Exception;
    // Trace, debug and info all count as Log.
    default: return LogLevel::Log;
    }
}

class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit CaptureSink(std::shared_ptr<ConsoleCapture::Store> store) : _store(std::move(store)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override
    {
        std::lock_guard lock(_store->mutex);
        // The payload is a view of spdlog's buffer, valid only during this call, so it is copied.
        // It is the bare message, without the time and level of the pattern.
        _store->entries.push_back({ ToLevel(msg.level), std::string(msg.payload.begin(), msg.payload.end()) });
    }
    void flush_() override {}

private:
    std::shared_ptr<ConsoleCapture::Store> _store;
};

// QB_LOG_LEVEL names the least level written; a name spdlog does not know is no level
// (its own reading would turn logging off).
std::optional<spdlog::level::level_enum> LevelFromSetting()
{
    const char* text = std::getenv("QB_LOG_LEVEL");
    if (!text || !*text)
        return std::nullopt;
    const std::string name(text);
    for (int level = spdlog::level::trace; level < spdlog::level::n_levels; ++level) {
        const auto value = static_cast<spdlog::level::level_enum>(level);
        // spdlog's level names can be redefined when it is built, so these two spellings are
        // accepted in their own right. Case matters: "Info" matches nothing.
        if (name == spdlog::level::to_string_view(value) || (name == "warning" && value == spdlog::level::warn)
            || (name == "error" && value == spdlog::level::err))
            return value;
    }
    return std::nullopt;
}

std::shared_ptr<spdlog::logger> MakeLogger()
{
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    auto logger = std::make_shared<spdlog::logger>("quillbrook", sink);
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    logger->set_level(spdlog::level::trace);
    // Set on the logger rather than on its sink, so a message below this level reaches no
    // ConsoleCapture either.
    if (auto level = LevelFromSetting())
        logger->set_level(*level);
    return logger;
}

}

std::shared_ptr<spdlog::logger> Debug::Logger()
{
    static std::shared_ptr<spdlog::logger> logger = MakeLogger();
    return logger;
}

std::optional<std::string> Debug::SettingProblem()
{
    const char* text = std::getenv("QB_LOG_LEVEL");
    if (!text || !*text || LevelFromSetting())
        return std::nullopt;
    return "QB_LOG_LEVEL: '" + std::string(text) + "' is no level; use trace, debug, info, warning, error, critical or off";
}

// The message is passed as an argument, not as the format, so braces in it are printed as they
// are.
void Debug::Log(std::string_view message) { Logger()->info("{}", message); }
void Debug::LogWarning(std::string_view message) { Logger()->warn("{}", message); }
void Debug::LogError(std::string_view message) { Logger()->error("{}", message); }

void Debug::LogException(const std::exception& error, std::string_view context)
{
    if (context.empty())
        Logger()->critical("{}", error.what());
    else
        Logger()->critical("{}: {}", context, error.what());
}

ConsoleCapture::ConsoleCapture() : _store(std::make_shared<Store>())
{
    auto sink = std::make_shared<CaptureSink>(_store);
    // Kept so that the destructor can find this sink among the others by its address.
    _sink = sink;
    Debug::Logger()->sinks().push_back(sink);
}

ConsoleCapture::~ConsoleCapture()
{
    auto& sinks = Debug::Logger()->sinks();
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(),
        [this](const spdlog::sink_ptr& sink) { return sink.get() == _sink.get(); }), sinks.end());
}

std::vector<LogEntry> ConsoleCapture::Entries() const
{
    std::lock_guard lock(_store->mutex);
    // Returns a copy made under the lock, so the caller can walk it while logging goes on.
    return _store->entries;
}

bool ConsoleCapture::Contains(LogLevel level, std::string_view fragment) const
{
    std::lock_guard lock(_store->mutex);
    return std::any_of(_store->entries.begin(), _store->entries.end(), [&](const LogEntry& entry) {
        return entry.level == level && entry.message.find(fragment) != std::string::npos;
    });
}

bool ConsoleCapture::ContainsText(std::string_view fragment) const
{
    std::lock_guard lock(_store->mutex);
    return std::any_of(_store->entries.begin(), _store->entries.end(), [&](const LogEntry& entry) {
        return entry.message.find(fragment) != std::string::npos;
    });
}

size_t ConsoleCapture::Count(LogLevel level) const
{
    std::lock_guard lock(_store->mutex);
    return static_cast<size_t>(std::count_if(_store->entries.begin(), _store->entries.end(),
        [&](const LogEntry& entry) { return entry.level == level; }));
}

void ConsoleCapture::Clear()
{
    std::lock_guard lock(_store->mutex);
    _store->entries.clear();
}

}
