/*
 * Keeps the texts of the loaded languages in one process-wide State and answers lookups from it.
 * Load empties the tables, then merges the JSON files of a folder into them; Has and Get both
 * search through Find, first in the current language and then in the fallback. The current
 * language is stored apart from the tables, so it survives a Load and may name a language that has
 * no table.
 */
#include "engine/Localization.h"

#include "engine/AssetFolder.h"
#include "engine/Debug.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

namespace engine {

namespace {

namespace fs = std::filesystem;
using Table = std::map<std::string, std::string, std::less<>>;

// The transparent comparators (std::less<>) let Find search with a string_view without building a
// string for each lookup.
struct State {
    std::map<std::string, Table, std::less<>> tables;
    std::string current { Localization::FallbackLanguage };
    std::set<std::string, std::less<>> warnedKeys;
};

State& TheState()
{
    static State state;
    return state;
}

// One table file; logs and reads nothing when the file is not a table.
bool LoadTable(const fs::path& file, State& state)
{
    std::ifstream in(file, std::ios::binary);
    const auto parsed = nlohmann::json::parse(in, nullptr, false);
    // The order of the checks matters: a key of a const JSON object may be read with [] only once
    // contains has confirmed it. A file that cannot be opened also ends here, because parsing
    // without exceptions yields a discarded value.
    if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("language") || !parsed["language"].is_string()
        || !parsed.contains("texts") || !parsed["texts"].is_object()) {
        Debug::LogError("Localization: '" + file.string() + "' is not a table with \"language\" and \"texts\"");
        return false;
    }
    // Files naming the same language share one table, and a later file overwrites the keys it
    // repeats.
    Table& table = state.tables[parsed["language"].get<std::string>()];
    for (const auto& [key, text] : parsed["texts"].items()) {
        if (text.is_string())
            table[key] = text.get<std::string>();
        else
            Debug::LogError("Localization: '" + file.string() + "' key '" + key + "' is not a text");
    }
    return true;
}

// The result points into the table and stays valid only until that entry is removed, as Load and
// Clear do; null means that the language or the key is missing.
const std::string* Find(const State& state, std::string_view language, std::string_view key)
{
    const auto table = state.tables.find(language);
    if (table == state.tables.end())
        return nullptr;
    const auto text = table->second.find(key);
    return text == table->second.end() ? nullptr : &text->second;
}

// Replaces {0}, {1}, ... by the arguments; other braces stay as they are.
std::string ReplaceArguments(std::string_view pattern, const std::vector<std::string>& arguments)
{
    std::string result;
    size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '{') {
            size_t end = i + 1;
            size_t index = 0;
            // Reads at most three digits, which also keeps index below 1000: {12} is a
            // placeholder, {1234} stays as text.
            while (end < pattern.size() && end - i <= 3 && std::isdigit(static_cast<unsigned char>(pattern[end])))
                index = index * 10 + static_cast<size_t>(pattern[end++] - '0');
            // An index without an argument leaves the placeholder visible: "Round {0}" with "7"
            // gives "Round 7", but with no arguments stays "Round {0}".
            if (end > i + 1 && end < pattern.size() && pattern[end] == '}' && index < arguments.size()) {
                result += arguments[index];
                // Scanning resumes after the brace in the pattern, so braces inside an inserted
                // argument are not replaced in turn.
                i = end + 1;
                continue;
            }
        }
        result += pattern[i++];
    }
    return result;
}

}

bool Localization::Load(const fs::path& folder)
{
    State& state = TheState();
    state.tables.clear();
    state.warnedKeys.clear();
    std::error_code error;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.path().extension() == ".json")
            files.push_back(entry.path());
    if (error) {
        Debug::LogError("Localization: cannot read the folder '" + folder.string() + "': " + error.message());
        return false;
    }
    // Directory order is unspecified; sorting makes the outcome repeatable when two files set the
    // same key.
    std::sort(files.begin(), files.end());
    bool loaded = false;
    for (const auto& file : files)
        loaded = LoadTable(file, state) || loaded;
    if (!loaded)
        Debug::LogError("Localization: no table found in '" + folder.string() + "'");
    return loaded;
}

fs::path Localization::DefaultFolder() { return AssetFolder() / "locale"; }

const std::string& Localization::CurrentLanguage() { return TheState().current; }

void Localization::SetCurrentLanguage(std::string_view language)
{
    // The new name is in place before the event, so handlers that call Get already receive the new
    // language. Setting the same language again raises the event too.
    TheState().current = std::string(language);
    OnLanguageChanged.Raise();
}

std::vector<std::string> Localization::Languages()
{
    std::vector<std::string> names;
    for (const auto& [name, table] : TheState().tables)
        names.push_back(name);
    return names;
}

bool Localization::Has(std::string_view key)
{
    const State& state = TheState();
    return Find(state, state.current, key) || Find(state, FallbackLanguage, key);
}

std::string Localization::Get(std::string_view key)
{
    State& state = TheState();
    if (const std::string* text = Find(state, state.current, key))
        return *text;
    if (const std::string* text = Find(state, FallbackLanguage, key))
        return *text;
    // insert reports true only for a key not yet in the set, which limits the warning to one per
    // key until Load or Clear empties it.
    if (state.warnedKeys.insert(std::string(key)).second)
        Debug::LogWarning("Localization: no text for '" + std::string(key) + "'");
    return std::string(key);
}

std::string Localization::Get(std::string_view key, const std::vector<std::string>& arguments)
{
    return ReplaceArguments(Get(key), arguments);
}

// Returns to the fallback language without raising OnLanguageChanged.
void Localization::Clear()
{
    State& state = TheState();
    state.tables.clear();
    state.warnedKeys.clear();
    state.current = FallbackLanguage;
}

}
