/*
 * Keeps a small set of facts in the preference store and mirrors some of them in fields. Init
 * fills the fields once and has to run before the getters mean anything; until then they give 0,
 * false, "Undefined" or an empty list. After that the getters answer from the fields, and a setter
 * changes the field and the stored value together. The welcome and comeback flags have no field
 * and go to the store on every call, while the recently played list lives behind
 * RecentlyPlayedSeam and only passes through here.
 */
#include "foundation/StorageManager.h"

#include "foundation/RecentlyPlayed.h"

#include "foundation/DateExtensions.h"
#include "foundation/JsonExtensions.h"
#include "foundation/ServerRequest.h"

#include "engine/Debug.h"
#include "engine/PlayerPrefs.h"

#include <algorithm>
#include <stdexcept>

namespace qb {

namespace {

using engine::PlayerPrefs;

// The stored text under key as a JSON array; nothing, with a logged error, when it is not one.
std::optional<nlohmann::json> ReadStoredArray(const char* key)
{
    const std::string text = PlayerPrefs::GetString(key);
    // With exceptions turned off by the last argument, broken text gives a discarded value, so it
    // takes the same path as valid JSON of another type, such as an object.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        engine::Debug::LogError(std::string("StorageManager: the stored \"") + key + "\" is not a JSON array; using none");
        return std::nullopt;
    }
    return parsed;
}

}

void StorageManager::Init()
{
    if (_isInitialized)
        return;
    for (const auto& key : DeprecatedKeys)
        if (PlayerPrefs::HasKey(key))
            PlayerPrefs::DeleteKey(key);
    LoadRecentlyPlayedPlayers();
    // The key is tested first so that the field keeps its 0 when nothing was stored.
    if (PlayerPrefs::HasKey(KeyLastDailyChallengeId))
        _lastDailyChallengeId = PlayerPrefs::GetInt(KeyLastDailyChallengeId);
    if (PlayerPrefs::HasKey(KeyLastWeeklyChallengeId))
        _lastWeeklyChallengeId = PlayerPrefs::GetInt(KeyLastWeeklyChallengeId);
    _selectedLanguage = PlayerPrefs::GetString(KeyLanguage, "Undefined");
    LoadReadAnnouncements();
    // Only the presence of the key counts; the stored number is not read.
    _isTutorialCompleted = PlayerPrefs::HasKey(TutorialCompletedKey);
    // Set last, so an exception in an earlier step leaves the next call free to load again.
    _isInitialized = true;
}

void StorageManager::LoadRecentlyPlayedPlayers()
{
    if (!PlayerPrefs::HasKey(RecentlyPlayedPlayersKey))
        return;
    const auto players = ReadStoredArray(RecentlyPlayedPlayersKey);
    if (!players)
        return;
    // Caught here so that Init still loads the values that follow.
    try {
        RecentlyPlayedSeam->SetRecentlyPlayedPlayers(*players);
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "StorageManager: loading the recently played players");
    }
}

void StorageManager::LoadReadAnnouncements()
{
    _readAnnouncementMap.clear();
    if (!PlayerPrefs::HasKey(KeyReadAnnouncements))
        return;
    const auto entries = ReadStoredArray(KeyReadAnnouncements);
    if (!entries)
        return;
    // One try covers the whole loop, so the first bad entry ends the reading: ids 5, 6, 5, 7 keep
    // 5 and 6 and drop 7. The next newly read announcement then overwrites the stored list with
    // what was kept plus itself.
    try {
        for (const auto& entry : *entries) {
            const int32_t id = JsonExtensions::GetInt(entry, "id");
            auto readAt = JsonExtensions::TryGetString(entry, "read_at");
            // A repeated id means the stored list is not what this client wrote: the
            // reading ends there, keeping the marks read before it.
            if (HasRead(id))
                throw std::invalid_argument("announcement " + std::to_string(id) + " is stored as read twice");
            _readAnnouncementMap.emplace_back(id, std::move(readAt));
        }
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "StorageManager: reading the stored announcement reads");
    }
}

void StorageManager::CompleteTutorial()
{
    _isTutorialCompleted = true;
    PlayerPrefs::SetInt(TutorialCompletedKey, 1);
}

void StorageManager::ClearTutorialProgress() { PlayerPrefs::DeleteKey(TutorialCompletedKey); }

bool StorageManager::IsWelcomeShown() const { return PlayerPrefs::HasKey(WelcomeShownKey); }
void StorageManager::WelcomeShown() { PlayerPrefs::SetInt(WelcomeShownKey, 1); }
void StorageManager::ClearWelcomeShown() { PlayerPrefs::DeleteKey(WelcomeShownKey); }

bool StorageManager::IsFirstComeBackNotificationSent() const { return PlayerPrefs::HasKey(KeyFirstComeBackNotificationSent); }
void StorageManager::FirstComeBackNotificationSent() { PlayerPrefs::SetInt(KeyFirstComeBackNotificationSent, 1); }

bool StorageManager::MarkChallengesSeen(int32_t highestDailyId, int32_t highestWeeklyId)
{
    bool changed = false;
    try {
        // An id is written only when it differs: with 12 and 40 seen, a call with 12 and 41 stores
        // the weekly id alone and returns true.
        if (highestDailyId != _lastDailyChallengeId) {
            _lastDailyChallengeId = highestDailyId;
            PlayerPrefs::SetInt(KeyLastDailyChallengeId, highestDailyId);
            changed = true;
        }
        if (highestWeeklyId != _lastWeeklyChallengeId) {
            _lastWeeklyChallengeId = highestWeeklyId;
            PlayerPrefs::SetInt(KeyLastWeeklyChallengeId, highestWeeklyId);
            changed = true;
        }
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "Exception at SeenChallenges");
    }
    return changed;
}

void StorageManager::SyncRecentlyPlayedPlayers()
{
    try {
        // The text is built before the store is touched, so a failure in building it leaves the
        // earlier list in place.
        PlayerPrefs::SetString(RecentlyPlayedPlayersKey, RecentlyPlayedSeam->GetRecentlyPlayedPlayersAsJArrayString());
    } catch (const std::exception& error) {
        engine::Debug::LogException(error, "StorageManager: storing the recently played players");
    }
}

// Empty both for an announcement never read and for one held without a time; HasRead tells them
// apart.
std::optional<std::string> StorageManager::GetAnnouncementReadAt(int32_t announcementId) const
{
    for (const auto& [id, readAt] : _readAnnouncementMap)
        if (id == announcementId)
            return readAt;
    return std::nullopt;
}

void StorageManager::ReadAnnouncement(int32_t announcementId)
{
    const std::string now = DateExtensions::ToDateTimeText(DateExtensions::ToLocalDateTime(Clock()));
    if (HasRead(announcementId))
        return;
    _readAnnouncementMap.emplace_back(announcementId, now);
    StoreReadAnnouncements();
}

bool StorageManager::HasRead(int32_t announcementId) const
{
    return std::any_of(_readAnnouncementMap.begin(), _readAnnouncementMap.end(),
        [announcementId](const auto& item) { return item.first == announcementId; });
}

void StorageManager::StoreReadAnnouncements()
{
    // The whole list is rewritten each time. The ordered type keeps "id" ahead of "read_at", and a
    // missing time is written as null rather than dropping the field.
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const auto& [id, readAt] : _readAnnouncementMap) {
        nlohmann::ordered_json entry;
        entry["id"] = id;
        entry["read_at"] = readAt ? nlohmann::ordered_json(*readAt) : nlohmann::ordered_json(nullptr);
        entries.push_back(std::move(entry));
    }
    PlayerPrefs::SetString(KeyReadAnnouncements, ToAsciiJson(entries));
}

void StorageManager::SaveLanguage(std::string_view language)
{
    _selectedLanguage = std::string(language);
    PlayerPrefs::SetString(KeyLanguage, language);
}

}
