#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The device's key-value preference store: integers, floats and texts in one JSON file
// in the user's data directory. Every change is written through at once; a write goes
// to a temporary file that is flushed to disk and then renamed over the old one, so a
// crash leaves either the old file or the new one, never a broken one.
//
// The store opens the default file on first use. A file that cannot be parsed (or nests
// deeper than MaxFileDepth) is logged, kept aside as "<file>.corrupt", and the store
// starts empty. A file that exists but cannot be read is logged and left as it is: the
// store starts empty and keeps its changes in memory only.
class PlayerPrefs final {
public:
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = {});

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // As deep as a server message may nest; the store itself holds one level.
    static constexpr size_t MaxFileDepth = 64;

    // Writes pending changes; true when the file on disk holds the store.
    static bool Save();

    // Replaces the store by the one kept in file (tests, or another profile).
    static void Open(const std::filesystem::path& file);
    static std::filesystem::path FilePath();
    // The file exists but could not be read; nothing is written to it this run.
    static bool IsFileUnreadable();

    // $QB_DATA_DIR, else $XDG_DATA_HOME/quillbrook, else ~/.local/share/quillbrook; then prefs.json.
    static std::filesystem::path DefaultFilePath();

    // Called after the temporary file is written and flushed, before it replaces the
    // old file; tests use it to stand for a crash at that moment.
    static inline std::function<void(const std::filesystem::path& temporary)> BeforeReplaceForTests;
};

}
