/*
 * Declares the rows, the list controllers and the view of an invitation panel. The view hands each
 * controller a list of rows and a pointer to the invited ids; the controller keeps the rows sorted
 * and answers the scroller's questions about count, height and cells. Each cell holds a copy of
 * its own entry and sends the invitation itself, without going back through the view. Showing and
 * hiding the view also starts and stops the polling for players, so its animation, cancellation
 * source and subscriptions have to be changed together.
 */
#pragma once

#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Task.h"
#include "engine/ui/ListScroller.h"
#include "table/model/Player.h"
#include "table/screen/InvitableFriends.h"
#include "ui/View.h"

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}

namespace qb {

class FacebookImageLoader;

// A saloon player's row of the invitation panel.
class InvitablePlayerItem final : public engine::ListCellView {
public:
    // The key under which the scroller is asked for this kind of row; GetCellView casts the result
    // to the matching type.
    static constexpr const char* Identifier = "InvitablePlayer";

    engine::Text* textPlayerName { nullptr };
    engine::Text* textChips { nullptr };
    FacebookImageLoader* facebookImageLoader { nullptr };
    engine::Button* buttonInvite { nullptr };

    static InvitablePlayerItem* Create(engine::GameObject* container, float height);
    // Accepts null for a blank row. The text, image loader and button fields must be set before
    // the call.
    void SetData(const Player* player, bool invited);
    engine::Task<> OnClickInvite();

protected:
    void OnEnable() override;
    void OnDisable() override { _click.Reset(); }

private:
    // Empty while the row is blank; OnClickInvite then logs an error and sends nothing.
    std::optional<Player> _player;
    engine::Subscription _click;
};

// A friend's row of the invitation panel, with the friend's status.
class InvitableFriendItem final : public engine::ListCellView {
public:
    static constexpr const char* Identifier = "InvitableFriend";

    engine::Text* textPlayerName { nullptr };
    engine::Text* textChips { nullptr };
    FacebookImageLoader* facebookImageLoader { nullptr };
    engine::Button* buttonInvite { nullptr };
    engine::Text* textStatus { nullptr };

    static InvitableFriendItem* Create(engine::GameObject* container, float height);
    void SetData(const InvitableFriend* friendData, bool invited);
    engine::Task<> OnClickInvite();

protected:
    void OnEnable() override;
    void OnDisable() override { _click.Reset(); }

private:
    std::optional<InvitableFriend> _friendData;
    engine::Subscription _click;
};

// The data source of one invitation list: rows sorted uninvited first.
template <class Row, class Cell>
class InviteScrollerController : public engine::Component, public engine::IListScrollerDelegate {
public:
    engine::ListScroller* scroller { nullptr };
    // Serves both as the height reported to the scroller and as the height new rows are built
    // with, so set it before the first fill.
    float _cellSize { 120 };

    // Takes over the rows but only points to the ids, so the set must outlive its use here. Null
    // means nobody is invited.
    void FillData(std::vector<Row> rows, const std::set<int>* invitedPlIds);
    void Reset();
    const std::vector<Row>& Rows() const { return _data; }

    int GetNumberOfCells(engine::ListScroller&) override { return static_cast<int>(_data.size()); }
    float GetCellViewSize(engine::ListScroller&, int) override { return _cellSize; }
    engine::ListCellView* GetCellView(engine::ListScroller& list, int dataIndex, int cellIndex) override;

protected:
    void OnDestroy() override;
    // Looks into the live set, yet a row shows the answer only as of its last SetData.
    bool Invited(int id) const { return _invitedPlIds && _invitedPlIds->contains(id); }

private:
    std::vector<Row> _data;
    const std::set<int>* _invitedPlIds { nullptr };
};

class InvitePlayersScrollerController final : public InviteScrollerController<Player, InvitablePlayerItem> {
public:
    // Uninvited before invited, people before bots, then names by character codes.
    static bool SortUninvited(const Player& a, const Player& b, const std::set<int>* invited);
};

// Sorts uninvited friends first and then by name; friends have no counterpart to the player's IsB
// step.
class InviteFriendsScrollerController final : public InviteScrollerController<InvitableFriend, InvitableFriendItem> {
public:
    static bool SortUninvited(const InvitableFriend& a, const InvitableFriend& b, const std::set<int>* invited);
};

// The side panel that invites players of the saloon, refreshed every 10 s while open,
// and friends to the empty seat. It closes itself when an opponent sits down.
class InvitePlayersView final : public View {
public:
    static constexpr float DelayFetchPlayers = 10;
    static constexpr float SlideSeconds = 0.5f;

    // Scene settings.
    engine::Button* _buttonClose { nullptr };
    engine::Button* _buttonModalClose { nullptr };
    engine::RectTransform* _contentTransform { nullptr };
    engine::CanvasGroup* _background { nullptr };
    // Its width sets how far the panel slides; when null, the width of _contentTransform is used.
    engine::RectTransform* innerContent { nullptr };
    InvitePlayersScrollerController* invitePlayersScrollerController { nullptr };
    InviteFriendsScrollerController* inviteFriendsScrollerController { nullptr };
    engine::Text* textSaloonName { nullptr };

    void Initialize() override {}
    void Reopened() override {}

    bool IsFetchingPlayers() const { return _isFetchingPlayers; }
    bool IsHiding() const { return _isHiding; }
    // Completes after the slide and Hide, or at once if hiding is already under way.
    engine::Task<> AnimateHide();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnScene();
    void AnimateShow();
    void ResetAnimation();
    void StartFetchingPlayers();
    void CancelFetchingPlayers();
    engine::Task<> GetPlayersInSaloon(engine::CancellationToken token);
    void FillFriends();
    void WhenPlayersInSaloonFetched(const std::vector<Player>& players);
    void OnInvitedPlayersUpdated();
    void OnPlayersUpdated();
    void OnClickClose();

    // Both positions are measured once in Start and reused for each slide.
    engine::Vector3 _hiddenTransformPosition;
    engine::Vector3 _initialTransformPosition;
    // Present only while a fetch loop is wanted; cancelling it also releases it.
    std::shared_ptr<engine::CancellationTokenSource> _hideCancellationTokenSource;
    // The last fetched players, unset before the first answer, which differs from an empty saloon.
    std::optional<std::vector<Player>> _players;
    bool _isFetchingPlayers { false };
    bool _isHiding { false };
    engine::SubscriptionSet _subscriptions;
};

InvitePlayersView* BuildInvitePlayersView(engine::GameObject* canvas);

}
