#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "progression/FriendRecords.h"
#include "progression/NotificationBanner.h"
#include "ui/IStartable.h"
#include "ui/View.h"

#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
class InputField;
class RectTransform;
class Text;
}

namespace qb {

class BadgeNotification;
class FacebookImageLoader;
class TabGroup;

// One friend: name, chips, where they are or when they were last seen.
class FriendItem final : public IStartable {
public:
    static constexpr engine::Color OnlineColor { 0, 1, 0.4f, 1 };

    engine::Text* _playerName { nullptr };
    engine::Text* _playerChips { nullptr };
    engine::Text* _playerLastOnline { nullptr };
    engine::Button* buttonProfile { nullptr };
    FacebookImageLoader* facebookImageLoader { nullptr };

    void Fill(const FriendData& data);
    // "Playing", "In " and the saloon, "In Lobby", or "Last seen: " and how long ago.
    static std::string StatusText(const FriendData& data);

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _listeners.Reset(); }

private:
    std::optional<FriendData> _data;
    engine::SubscriptionSet _listeners;
};

// The friends tab: the friends matching the search, or why there are none.
class FriendListView final : public IStartable {
public:
    engine::InputField* _inputFieldSearch { nullptr };
    engine::RectTransform* _friendItemsContainer { nullptr };
    engine::Text* textNoFriends { nullptr };

    void ListFriends();
    const std::string& SearchText() const { return _searchText; }

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override { ListFriends(); }
    void WhenEnabled() override;
    void WhenDisabled() override { _listeners.Reset(); }

private:
    std::string _searchText;
    engine::SubscriptionSet _listeners;
};

// One incoming request with Confirm and Deny.
class FriendRequestItem final : public engine::Component {
public:
    engine::Text* textName { nullptr };
    FacebookImageLoader* facebookImageLoader { nullptr };
    engine::Button* buttonConfirm { nullptr };
    engine::Button* buttonDeny { nullptr };

    void SetRequest(const FriendRequestData& request);

protected:
    void Start() override { Fill(); }
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void Fill();

    std::optional<FriendRequestData> _request;
    engine::SubscriptionSet _listeners;
};

// The requests tab: one row per incoming request, in order.
class FriendRequestsTab final : public IStartable {
public:
    engine::RectTransform* content { nullptr };
    engine::Text* textNoRequests { nullptr };

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override { List(); }
    void WhenEnabled() override;
    void WhenDisabled() override { _listener.Reset(); }

private:
    void List();

    engine::Subscription _listener;
};

// The count of incoming requests on a badge; asks for them when it comes into view.
class FriendRequestNotification final : public IStartable {
public:
    BadgeNotification* badgeNotification { nullptr };

protected:
    void WhenAwake() override {}
    void WhenStarted() override { Count(); }
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override { _listener.Reset(); }

private:
    void Count();

    engine::Subscription _listener;
};

// One recently met opponent, with an add-friend button while they are not a friend.
class RecentlyPlayedPlayerItem final : public engine::Component {
public:
    engine::Text* textPlayerName { nullptr };
    engine::Text* textPlayedAt { nullptr };
    engine::Button* btnAddFriend { nullptr };
    FacebookImageLoader* imageLoader { nullptr };
    engine::Button* buttonProfile { nullptr };

    void Fill(const RecentlyPlayedPlayerData& data);

protected:
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    std::optional<RecentlyPlayedPlayerData> _data;
    engine::SubscriptionSet _listeners;
};

// The recently played tab: newest first, filtered by the search.
class RecentlyPlayedPlayersTab final : public IStartable {
public:
    engine::InputField* inputFieldSearch { nullptr };
    engine::RectTransform* recentlyPlayedPlayerItemContainer { nullptr };
    engine::Text* textNoRecentlyPlayed { nullptr };

    void Rebuild();

protected:
    void WhenAwake() override {}
    void WhenStarted() override;
    void WhenAddedToScene() override { Rebuild(); }
    void WhenEnabled() override;
    void WhenDisabled() override { _listeners.Reset(); }

private:
    std::string _searchText;
    engine::SubscriptionSet _listeners;
};

// The friends screen: friends, requests, the referral tab and the recently played.
class FriendsView final : public View {
public:
    static constexpr int ReferralTabIndex = 2;

    TabGroup* _tabGroup { nullptr };
    engine::Button* _btnClose { nullptr };
    engine::RectTransform* _tabButtons { nullptr };
    engine::Text* textFriendsInactive { nullptr };
    engine::Text* textFriendsActive { nullptr };

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void ShowAnimation();
    void RefreshLabel();
    void TabChanged(int index);

    engine::Vector2 _finalPosition;
    engine::Vector2 _hiddenPosition;
    engine::SubscriptionSet _listeners;
};

// The banner of a friend request that just arrived.
class FriendRequestView final : public NotificationBanner<FriendRequestData> {
public:
    engine::Text* textMessage { nullptr };
    engine::Button* buttonConfirm { nullptr };
    engine::Button* buttonDeny { nullptr };
    FacebookImageLoader* facebookImageLoader { nullptr };

protected:
    void Fill(FriendRequestData& request) override;
    void ListenToButtons() override;
};

FriendsView* BuildFriendsView(engine::GameObject* canvas);
FriendRequestView* BuildFriendRequestView(engine::GameObject* canvas);

// A picture frame with the player's built-in avatar or social picture, and its loader.
FacebookImageLoader* BuildPlayerPicture(engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 position, float size);

}
