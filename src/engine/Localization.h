#pragma once

#include "engine/Event.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The localization table: one JSON file per language in a folder,
//   {"language": "English", "texts": {"Table.RoundNumber": "Round {0}", ...}}
// Get looks a key up in the current language, then in English, and gives the key itself
// (with one warning per key) when neither has it. Arguments replace {0}, {1}, ...
class Localization final {
public:
    static constexpr const char* FallbackLanguage = "English";

    // Reads every table in folder, replacing what was loaded; false when none could be read.
    static bool Load(const std::filesystem::path& folder);
    // The "locale" folder of the assets (see AssetFolder).
    static std::filesystem::path DefaultFolder();

    static const std::string& CurrentLanguage();
    // Stores the name, then raises OnLanguageChanged.
    static void SetCurrentLanguage(std::string_view language);
    static std::vector<std::string> Languages();

    static bool Has(std::string_view key);
    static std::string Get(std::string_view key);
    static std::string Get(std::string_view key, const std::vector<std::string>& arguments);

    static void Clear();

    static inline Event<> OnLanguageChanged;
};

}
