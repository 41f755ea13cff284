/*
 * Keeps settings as one flat JSON object in memory and writes the whole of it to a file after each
 * change. The static PlayerPrefs functions forward to a single Store, which opens the default file
 * on first use unless Open has chosen another. Loading accepts only numbers and texts and keeps a
 * copy of a malformed file; an existing file that cannot be read blocks saving for as long as it
 * is open. Writing goes through a temporary file and a rename, so the old content stays whole
 * until the new one is complete. Getters check the stored kind and fall back to the caller's
 * default.
 */
#include "engine/PlayerPrefs.h"

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/JsonDepth.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <unistd.h>

namespace engine {

namespace {

// The variable exists only so that its initialiser runs at start-up and registers the hook that
// removes the test callback.
[[maybe_unused]] const bool CrashStandInRemovedOnTestReset = [] {
    Application::AddResetHook([] { PlayerPrefs::BeforeReplaceForTests = nullptr; });
    return true;
}();

}

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Reads errno, so it must be called before another system call can change it.
std::string SystemError(std::string_view what, const fs::path& path)
{
    return std::string(what) + " '" + path.string() + "': " + std::strerror(errno);
}

// Writes all of text to fd; false on an error.
bool WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        // write may take only part of the text; the loop continues with the rest and retries when
        // a signal interrupts it.
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Appends to text, which on a failure may already hold part of the file. The caller can then read
// the cause from errno.
bool ReadAll(const fs::path& path, std::string& text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[8192];
    ssize_t count = 0;
    while ((count = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (count < 0) {
            if (errno == EINTR)
                continue;
            // close may change errno, so the cause of the failed read is kept across it.
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        text.append(buffer, static_cast<size_t>(count));
    }
    ::close(fd);
    return true;
}

// Flushes the directory entry so that a rename also survives a power loss. Best effort: a failure
// is not reported, because the file's content has already been synced.
void SyncDirectory(const fs::path& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

class Store final {
public:
    // Forgets all state of the previous file before loading, including values that could not be
    // saved to it.
    void Open(const fs::path& file)
    {
        _file = file;
        _values = Json::object();
        _dirty = false;
        _unreadable = false;
        _unsavedReported = false;
        Load();
    }

    bool Unreadable()
    {
        EnsureOpen();
        return _unreadable;
    }

    void EnsureOpen()
    {
        if (!_file)
            Open(PlayerPrefs::DefaultFilePath());
    }

    // The pointer refers into _values, so it should be used before the next Set, Erase, Clear or
    // Open.
    const Json* Find(std::string_view key)
    {
        EnsureOpen();
        auto found = _values.find(key);
        return found == _values.end() ? nullptr : &*found;
    }

    void Set(std::string_view key, Json value)
    {
        EnsureOpen();
        _values[std::string(key)] = std::move(value);
        Changed();
    }

    void Erase(std::string_view key)
    {
        EnsureOpen();
        // Erasing an absent key changes nothing and therefore does not touch the file.
        if (_values.erase(std::string(key)) > 0)
            Changed();
    }

    void Clear()
    {
        EnsureOpen();
        _values = Json::object();
        Changed();
    }

    // True means that the file holds nothing older than memory, also when there was nothing to
    // write. After a failure _dirty stays set, so the next change or explicit Save tries again
    // with all values.
    bool Save()
    {
        EnsureOpen();
        if (!_dirty)
            return true;
        // A file that exists but could not be read may hold the player's identity:
        // it is never replaced by what this run knows.
        if (_unreadable)
            return false;
        if (!Write())
            return false;
        _dirty = false;
        return true;
    }

    fs::path File()
    {
        EnsureOpen();
        return *_file;
    }

private:
    // The result of Save is ignored: the new value counts in memory even if the file could not be
    // written.
    void Changed()
    {
        _dirty = true;
        Save();
    }

    void Load()
    {
        std::error_code error;
        // No file is the normal first start: the store stays empty and nothing is written until a
        // value changes.
        if (!fs::exists(*_file, error))
            return;
        std::string text;
        if (!ReadAll(*_file, text)) {
            _unreadable = true;
            Debug::LogError("Preferences: " + SystemError("cannot read", *_file)
                + "; this run keeps its values in memory only and leaves the file as it is");
            return;
        }
        // Must come before the parse, since the depth of the text decides whether it may be parsed
        // at all.
        if (JsonNestsDeeperThan(text, PlayerPrefs::MaxFileDepth)) {
            Debug::LogError("Preferences: '" + _file->string() + "' nests deeper than "
                + std::to_string(PlayerPrefs::MaxFileDepth) + " levels; starting with none (a copy is kept as .corrupt)");
            KeepCorruptCopy();
            return;
        }
        Json parsed = Json::parse(text, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            Debug::LogError("Preferences: '" + _file->string() + "' is not a JSON object; starting with none (a copy is kept as .corrupt)");
            KeepCorruptCopy();
            return;
        }
        for (auto& [key, value] : parsed.items()) {
            // Booleans, nulls, arrays and objects are dropped from memory only; they vanish from
            // the file at the next successful write.
            if (value.is_number() || value.is_string())
                _values[key] = value;
            else
                Debug::LogError("Preferences: key '" + key + "' holds " + value.dump() + ", not a number or text; dropped");
        }
    }

    // The original stays in place until the next save replaces it. An earlier copy is overwritten,
    // so only the latest corrupt file is kept.
    void KeepCorruptCopy()
    {
        fs::path copy = *_file;
        // Appends to the full name instead of replacing the extension: prefs.json becomes
        // prefs.json.corrupt.
        copy += ".corrupt";
        std::error_code error;
        fs::copy_file(*_file, copy, fs::copy_options::overwrite_existing, error);
        if (error)
            Debug::LogError("Preferences: cannot keep a copy of the corrupt file: " + error.message());
    }

    // The order is what protects the old file: write the temporary file, sync it, rename it over
    // the target, then sync the directory. Renaming before the sync could leave an empty or
    // partial file after a power loss.
    bool Write()
    {
        const fs::path& file = *_file;
        std::error_code error;
        if (file.has_parent_path())
            fs::create_directories(file.parent_path(), error);
        fs::path temporary = file;
        // Placed beside the target because rename cannot move a file between file systems.
        temporary += ".tmp";
        // Invalid UTF-8 in a text is written as the replacement character; the default handler
        // would throw here.
        const std::string text = _values.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";

        // A newly created file is readable and writable by its owner only, and the rename carries
        // that mode over to the target.
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) {
            Debug::LogError("Preferences: " + SystemError("cannot create", temporary));
            ReportNothingSaved();
            return false;
        }
        const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
        // The message is built before close, which may overwrite errno.
        const std::string writeError = written ? "" : SystemError("cannot write", temporary);
        ::close(fd);
        if (!written) {
            Debug::LogError("Preferences: " + writeError);
            fs::remove(temporary, error);
            return false;
        }
        // An exception from the test callback leaves the temporary file behind and the target
        // untouched, as a crash at this point would.
        try {
            if (PlayerPrefs::BeforeReplaceForTests)
                PlayerPrefs::BeforeReplaceForTests(temporary);
        } catch (const std::exception& failure) {
            Debug::LogError(std::string("Preferences: write interrupted: ") + failure.what());
            return false;
        }
        if (::rename(temporary.c_str(), file.c_str()) != 0) {
            Debug::LogError("Preferences: " + SystemError("cannot replace", file));
            fs::remove(temporary, error);
            return false;
        }
        SyncDirectory(file.has_parent_path() ? file.parent_path() : fs::path("."));
        return true;
    }

    // Said once per run: without a file, the next start has a new device identity.
    void ReportNothingSaved()
    {
        std::error_code error;
        // An existing file means that earlier values survive, so the warning would not apply.
        if (_unsavedReported || fs::exists(*_file, error))
            return;
        _unsavedReported = true;
        Debug::LogError("Preferences: nothing can be saved in '" + _file->parent_path().string()
            + "'; the device identity and every setting of this run are lost when the client quits");
    }

    // Empty until the first Open, which is how EnsureOpen tells that the default file is still to
    // be loaded.
    std::optional<fs::path> _file;
    Json _values = Json::object();
    bool _dirty { false };
    bool _unreadable { false };
    bool _unsavedReported { false };
};

Store& TheStore()
{
    static Store store;
    return store;
}

void LogWrongKind(std::string_view key, std::string_view wanted)
{
    Debug::LogError("Preferences: key '" + std::string(key) + "' does not hold " + std::string(wanted) + "; using the default");
}

}

int PlayerPrefs::GetInt(std::string_view key, int fallback)
{
    const Json* value = TheStore().Find(key);
    if (!value)
        return fallback;
    if (value->is_number_integer()) {
        const auto number = value->get<int64_t>();
        // The unsigned test catches values too large for int64_t: 18446744073709551615 converts to
        // -1, which would pass the range check alone.
        if (number >= INT32_MIN && number <= INT32_MAX && !(value->is_number_unsigned() && value->get<uint64_t>() > INT32_MAX))
            return static_cast<int>(number);
    }
    LogWrongKind(key, "an integer");
    return fallback;
}

float PlayerPrefs::GetFloat(std::string_view key, float fallback)
{
    const Json* value = TheStore().Find(key);
    if (!value)
        return fallback;
    // Accepts only numbers stored as floats: 3.0 is returned, while 3, as written by SetInt, is
    // logged and gives the fallback.
    if (value->is_number_float()) {
        const double number = value->get<double>();
        // The range is checked first because converting a double beyond float's range is
        // undefined.
        if (std::fabs(number) <= std::numeric_limits<float>::max())
            return static_cast<float>(number);
    }
    LogWrongKind(key, "a float");
    return fallback;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback)
{
    const Json* value = TheStore().Find(key);
    if (!value)
        return std::string(fallback);
    if (value->is_string())
        return value->get<std::string>();
    LogWrongKind(key, "a text");
    return std::string(fallback);
}

void PlayerPrefs::SetInt(std::string_view key, int value) { TheStore().Set(key, value); }

void PlayerPrefs::SetFloat(std::string_view key, float value)
{
    // JSON has no notation for infinity or NaN; the library would write null, which the next load
    // drops.
    if (!std::isfinite(value)) {
        Debug::LogError("Preferences: key '" + std::string(key) + "' cannot hold a float that is not finite");
        return;
    }
    // Kept as a JSON float even when whole, so it reads back as a float.
    TheStore().Set(key, static_cast<double>(value));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { TheStore().Set(key, std::string(value)); }

// True for a stored value of either kind, so a getter of the wrong kind can still return its
// fallback.
bool PlayerPrefs::HasKey(std::string_view key) { return TheStore().Find(key) != nullptr; }
void PlayerPrefs::DeleteKey(std::string_view key) { TheStore().Erase(key); }
void PlayerPrefs::DeleteAll() { TheStore().Clear(); }
// Changes save themselves; an explicit call serves to retry after a failure and to learn the
// outcome.
bool PlayerPrefs::Save() { return TheStore().Save(); }
bool PlayerPrefs::IsFileUnreadable() { return TheStore().Unreadable(); }
void PlayerPrefs::Open(const std::filesystem::path& file) { TheStore().Open(file); }
std::filesystem::path PlayerPrefs::FilePath() { return TheStore().File(); }

// Takes the first variable that is set, from the most specific to HOME. Without any of them the
// path is relative to the working directory.
std::filesystem::path PlayerPrefs::DefaultFilePath()
{
    auto variable = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset.
        return value && *value ? std::optional<std::string>(value) : std::nullopt;
    };
    fs::path directory;
    if (auto data = variable("QB_DATA_DIR"))
        directory = *data;
    else if (auto xdg = variable("XDG_DATA_HOME"))
        directory = fs::path(*xdg) / "quillbrook";
    else
        directory = fs::path(variable("HOME").value_or(".")) / ".local" / "share" / "quillbrook";
    return directory / "prefs.json";
}

}
