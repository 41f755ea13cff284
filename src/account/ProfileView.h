/*
 * Declares the parts of a player's profile popup and the state they keep between calls.
 * ProfileView holds the shown player's data and which tab is open, while the stats and league
 * components are filled through their own update methods. Both tabs announce closing through
 * static events, so a listener needs no pointer to them. What the popup has to know about friends
 * and divisions comes through a seam, whose default answers keep it working with no social or
 * league layer installed. Widget pointers start null and are set from outside.
 */
#pragma once

#include "account/UserProfileData.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Seam.h"
#include "engine/Task.h"
#include "ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class Dropdown;
class GameObject;
class RectTransform;
class Text;
}

namespace qb {

class FacebookImageLoader;
class ToggleButton;

// What the profile asks of the social and league layers above the account.
class ProfileNeighbours {
public:
    virtual ~ProfileNeighbours() = default;
    virtual bool IsFriend(int32_t playerId) const = 0;
    virtual bool HasPendingFriendRequestSent(int32_t playerId) const = 0;
    // The division's label with its tier, or none when no division has the id.
    virtual std::optional<std::string> DivisionLabel(int32_t divisionId) const = 0;
};

namespace detail {
// Answers until a real source is installed: nobody is a friend, no request is pending and no
// division is known, which a badge then shows as "?".
struct NoProfileNeighbours final : ProfileNeighbours {
    bool IsFriend(int32_t) const override { return false; }
    bool HasPendingFriendRequestSent(int32_t) const override { return false; }
    std::optional<std::string> DivisionLabel(int32_t) const override { return std::nullopt; }
};
}

// Inline, so the source files that include this header share one seam. It is constructed with the
// fallback, so a lookup has an object to call from the start.
inline engine::Seam<ProfileNeighbours> ProfileNeighboursSeam { "ProfileNeighbours", std::make_shared<detail::NoProfileNeighbours>() };

// A league division's badge: its label, or "?" when there is none.
class ProfileLeagueBadge final : public engine::Component {
public:
    engine::Text* label { nullptr };
    void SetLeagueDivision(std::optional<std::string> divisionLabel);
    const std::optional<std::string>& LeagueDivision() const { return _division; }

private:
    std::optional<std::string> _division;
};

// One value of the statistics tab.
class ProfileStatItem final : public engine::Component {
public:
    engine::Text* value { nullptr };
    void UpdateValue(const std::string& text);
};

class ProfileStatsTab final : public engine::Component {
public:
    static inline engine::Event<> OnCloseTab;

    ProfileStatItem* statGamesPlayed { nullptr };
    ProfileStatItem* statHighestChips { nullptr };
    ProfileStatItem* statMaxChipsWon { nullptr };
    ProfileStatItem* statBestStreak { nullptr };
    ProfileStatItem* statWinRatio { nullptr };
    ProfileStatItem* statBuddies { nullptr };
    engine::Button* buttonClose { nullptr };

    void UpdateStats(const UserStatsData& stats);

protected:
    void OnEnable() override;
    // Ends the subscription while the tab is off, so its handler cannot run then.
    void OnDisable() override { _onClose.Reset(); }

private:
    engine::Subscription _onClose;
};

// One division's trophies on the league tab.
class LeagueTrophyItem final : public engine::Component {
public:
    ProfileLeagueBadge* badge { nullptr };
    engine::Text* count { nullptr };
    void UpdateValue(const ProfileLeagueTrophy& trophy);
};

class ProfileLeagueTab final : public engine::Component {
public:
    static inline engine::Event<> OnCloseTab;

    engine::Button* buttonBack { nullptr };
    ProfileLeagueBadge* highestLeagueBadge { nullptr };
    engine::GameObject* trophyContainer { nullptr };

    // No trophies value and an empty list are different inputs: the optional lets a caller say
    // that the list is not known.
    void UpdateLeagueData(int32_t highestDivisionId, const std::optional<std::vector<ProfileLeagueTrophy>>& trophies);

protected:
    void OnEnable() override;
    void OnDisable() override { _onBack.Reset(); }

private:
    engine::Subscription _onBack;
};

// The report-abuse panel. Nothing is sent to the server: the player is only thanked.
class ProfileReportAbuseTab final : public engine::Component {
public:
    static constexpr float ShownY = 0;
    // Hidden rests 730 units below the shown position. Both ends of this slide are constants,
    // unlike the popup's own, which ProfileView keeps as members.
    static constexpr float HiddenY = -730;

    engine::Button* buttonHide { nullptr };
    engine::Button* buttonSubmit { nullptr };
    engine::Dropdown* dropdown { nullptr };
    std::vector<std::string> _categories { "Cheating", "Abusive Behaviour", "Other" };

    void Show();
    // Returns a task where Show does not, so a caller can wait for the panel before going on.
    engine::Task<> Hide();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    engine::SubscriptionSet _listeners;
};

// None is a real state, no tab open, and the one a new view starts in.
enum class ProfileTab { None = 0, Stats = 1, Leagues = 2 };

// One player's public profile, opened by the get-profile reply with a UserProfileExtras.
class ProfileView final : public View {
public:
    static constexpr float TabFadeSeconds = 0.25f;

    engine::RectTransform* popup { nullptr };
    engine::CanvasGroup* background { nullptr };
    engine::CanvasGroup* statsTab { nullptr };
    engine::CanvasGroup* leagueTab { nullptr };
    ProfileReportAbuseTab* reportAbuseTab { nullptr };
    engine::Button* buttonClose { nullptr };
    engine::Button* buttonCloseBackground { nullptr };
    engine::Button* buttonReportAbuse { nullptr };
    engine::Button* buttonAddFriend { nullptr };
    engine::Button* buttonStats { nullptr };
    engine::Button* buttonLeague { nullptr };
    engine::Button* buttonXp { nullptr };
    engine::Button* buttonSelectAvatar { nullptr };
    engine::Button* buttonChangeName { nullptr };
    engine::Text* textName { nullptr };
    engine::Text* textNameOnButton { nullptr };
    engine::Text* textChips { nullptr };
    engine::Text* textTag { nullptr };
    engine::Text* textBuddies { nullptr };
    FacebookImageLoader* picture { nullptr };
    engine::GameObject* saveProgressButton { nullptr };
    ProfileLeagueBadge* leagueBadge { nullptr };

    ProfileTab CurrentTab() const { return _currentTab; }
    const std::optional<UserProfileData>& Profile() const { return _userProfileData; }

    // Neither hook does anything here; the view overrides Awake, Start and OnEnable for its
    // set-up.
    void Initialize() override {}
    void Reopened() override {}

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind();
    void OnScreen();
    void FillProfileData();
    void ShowTab(ProfileTab tab);
    // Closing has two forms: this one can be awaited, CloseTabsAtOnce gives nothing to wait for.
    engine::Task<> CloseTab();
    void CloseTabsAtOnce();
    void AnimateShow();
    void Close();
    void AvatarUpdated();
    void UsernameUpdated();

    // Empty until a profile has been taken in, so readers of Profile() must check it first.
    std::optional<UserProfileData> _userProfileData;
    ProfileTab _currentTab { ProfileTab::None };
    // The tab components themselves; the public statsTab and leagueTab are canvas groups.
    ProfileStatsTab* _statsTab { nullptr };
    ProfileLeagueTab* _leagueTab { nullptr };
    engine::Vector2 _shownPosition;
    engine::Vector2 _hiddenPosition;
    engine::SubscriptionSet _listeners;
};

ProfileView* BuildProfileView(engine::GameObject* canvas);

}
