#pragma once

#include "foundation/MonoSingleton.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qb {

// The few facts kept on the device between runs, in the engine's preference store:
// tutorial and welcome flags, the challenges seen, the recently played opponents, the
// announcements read and when, and the one-time comeback reminder.
class StorageManager final : public MonoSingleton<StorageManager> {
public:
    static constexpr const char* TutorialCompletedKey = "tutorial_f";
    static constexpr const char* WelcomeShownKey = "welcomeshown_f";
    static constexpr const char* KeyFirstComeBackNotificationSent = "first_come_back_notif_sent";
    static constexpr const char* KeyLastDailyChallengeId = "ch_last_daily";
    static constexpr const char* KeyLastWeeklyChallengeId = "ch_last_weekly";
    static constexpr const char* RecentlyPlayedPlayersKey = "recently_played";
    static constexpr const char* KeyReadAnnouncements = "anno_read";
    static constexpr const char* KeyLanguage = "lang";
    static inline const std::vector<std::string> DeprecatedKeys { "tutorial_completed" };

    // Announcement id to the local time it was first read ("yyyy-MM-dd HH:mm:ss"), in the order read.
    using AnnouncementReadTimes = std::vector<std::pair<int32_t, std::optional<std::string>>>;

    // Loads the stored values; runs once, later calls do nothing.
    void Init();

    bool IsTutorialCompleted() const { return _isTutorialCompleted; }
    void CompleteTutorial();
    // Deletes the stored flag; IsTutorialCompleted keeps its value until the next start.
    void ClearTutorialProgress();

    bool IsWelcomeShown() const;
    void WelcomeShown();
    void ClearWelcomeShown();

    bool IsFirstComeBackNotificationSent() const;
    void FirstComeBackNotificationSent();

    int32_t LastDailyChallengeId() const { return _lastDailyChallengeId; }
    int32_t LastWeeklyChallengeId() const { return _lastWeeklyChallengeId; }
    // Stores the ids that differ from the ones seen (also when lower); true when either changed.
    bool MarkChallengesSeen(int32_t highestDailyId, int32_t highestWeeklyId);

    void SyncRecentlyPlayedPlayers();

    std::optional<std::string> GetAnnouncementReadAt(int32_t announcementId) const;
    // Records the first time an announcement is read; later reads keep that time.
    void ReadAnnouncement(int32_t announcementId);
    const AnnouncementReadTimes& ReadAnnouncementMap() const { return _readAnnouncementMap; }

    const std::string& SelectedLanguage() const { return _selectedLanguage; }
    void SaveLanguage(std::string_view language);

    // The wall clock for read times; tests replace it.
    std::function<std::chrono::system_clock::time_point()> Clock = [] { return std::chrono::system_clock::now(); };

private:
    void LoadRecentlyPlayedPlayers();
    void LoadReadAnnouncements();
    void StoreReadAnnouncements();
    bool HasRead(int32_t announcementId) const;

    int32_t _lastDailyChallengeId { 0 };
    int32_t _lastWeeklyChallengeId { 0 };
    bool _isTutorialCompleted { false };
    AnnouncementReadTimes _readAnnouncementMap;
    std::string _selectedLanguage { "Undefined" };
    bool _isInitialized { false };
};

}
