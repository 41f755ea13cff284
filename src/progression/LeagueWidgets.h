#pragma once

#include "engine/Event.h"
#include "engine/Routine.h"
#include "engine/ui/ListScroller.h"
#include "foundation/DateExtensions.h"
#include "progression/LeagueRecords.h"
#include "ui/IStartable.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}

namespace qb {

class CurrencyLabel;

// The pictures of the league: one badge per metal and the unknown badge, drawn by code.
struct LeagueArt final {
    static constexpr const char* BadgeNames[] { "league_bronze", "league_silver", "league_gold" };
    static void Register();
};

// A division's badge and, when asked, its name with the sub-level.
class LeagueBadge final : public IStartable {
public:
    static constexpr const char* UnknownBadgeAsset = "league_badge_unknown";

    engine::Image* _image { nullptr };
    engine::Text* _text { nullptr };
    bool showLabel { true };

    const std::optional<LeagueDivisionData>& LeagueDivision() const { return _division; }
    void SetLeagueDivision(const LeagueDivisionData* division);
    // The resource path of the badge shown: the division's own only for a plain name.
    std::string BadgePath() const;

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override { Refresh(); }
    void WhenEnabled() override {}
    void WhenDisabled() override {}

private:
    void Refresh();

    std::optional<LeagueDivisionData> _division;
};

// One figure of the week's countdown with its unit under it.
class LeagueCountdownNumber final : public engine::Component {
public:
    engine::Text* _textValue { nullptr };
    engine::Text* _textUnit { nullptr };
    std::string _unit;

    void UpdateValue(int64_t value);

protected:
    void Start() override;
};

// Days, hours, minutes and seconds to the week's end, ticking once a second.
class LeagueCountdownTimer final : public IStartable {
public:
    LeagueCountdownNumber* days { nullptr };
    LeagueCountdownNumber* hours { nullptr };
    LeagueCountdownNumber* minutes { nullptr };
    LeagueCountdownNumber* seconds { nullptr };

    DateTime EndsAt() const { return _endsAt; }
    void SetEndsAt(DateTime endsAt);
    bool IsTicking() const { return engine::Routines::IsRunning(_ticking); }

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override { SetEndsAt(WeekEnd()); }
    void WhenEnabled() override { _timeUpdated = true; }
    void WhenDisabled() override { StopTicking(); }
    void Update() override;
    void OnDestroy() override { StopTicking(); }

private:
    static DateTime WeekEnd();
    engine::Task<> Tick(engine::CancellationToken token);
    // False once less than a second is left.
    bool ShowRemaining();
    void StopTicking();

    DateTime _endsAt {};
    bool _timeUpdated { false };
    engine::RoutineHandle _ticking;
};

// A rank on a plate of its zone's colour.
class LeagueZoneItem final : public engine::Component {
public:
    engine::GameObject* _zoneGreen { nullptr };
    engine::GameObject* _zoneYellow { nullptr };
    engine::GameObject* _zoneRed { nullptr };
    engine::Text* _textRank { nullptr };

    void SetRank(int32_t rank, LeagueZone zone);
    LeagueZone Zone() const { return _zone; }

private:
    LeagueZone _zone { LeagueZone::Yellow };
};

// A leaderboard row: rank in its zone, name and weekly score; the player's own row stands out.
class LeagueItemCellView final : public engine::ListCellView {
public:
    engine::GameObject* _background { nullptr };
    engine::GameObject* _backgroundSelf { nullptr };
    LeagueZoneItem* leagueZoneItem { nullptr };
    engine::Text* _textName { nullptr };
    engine::Text* _textScore { nullptr };

    static LeagueItemCellView* Create(engine::GameObject* parent, float width, float height);

    void SetData(const LeagueRankingData& row);
    // The player's own row of last week, ranked in the division the player was in.
    void SetData(const LeagueResultData& result);
};

// What every league list shares: its rows, their size, and cells made and filled on demand.
template <class Cell, class Row>
class LeagueListRows : public engine::IListScrollerDelegate {
public:
    engine::ListScroller* scroller { nullptr };
    float _cellSize;
    float _cellWidth { 600 };

    const std::vector<Row>& Shown() const { return _rows; }

    int GetNumberOfCells(engine::ListScroller&) override { return static_cast<int>(_rows.size()); }
    float GetCellViewSize(engine::ListScroller&, int) override { return _cellSize; }
    engine::ListCellView* GetCellView(engine::ListScroller& list, int dataIndex, int) override
    {
        const float width = _cellWidth;
        const float height = _cellSize;
        auto* cell = dynamic_cast<Cell*>(
            list.GetCellView(_identifier, [width, height](engine::GameObject* container) { return Cell::Create(container, width, height); }));
        if (cell && dataIndex >= 0 && dataIndex < static_cast<int>(_rows.size()))
            cell->SetData(_rows[size_t(dataIndex)]);
        return cell;
    }

protected:
    LeagueListRows(const char* identifier, float cellSize) : _cellSize(cellSize), _identifier(identifier) { }

    void ShowRows(std::vector<Row> rows)
    {
        _rows = std::move(rows);
        if (scroller) {
            scroller->SetDelegate(this);
            scroller->ReloadData(0);
        }
    }
    void ReleaseScroller()
    {
        if (scroller)
            scroller->SetDelegate(nullptr);
    }

private:
    const char* _identifier;
    std::vector<Row> _rows;
};

// The division leaderboard of the league manager as a recycling list.
class LeagueDivisionRankingScrollerController final : public IStartable, public LeagueListRows<LeagueItemCellView, LeagueRankingData> {
public:
    static constexpr const char* CellIdentifier = "LeagueRanking";

    LeagueDivisionRankingScrollerController() : LeagueListRows(CellIdentifier, 64) { }

    void Fill();

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override { Fill(); }
    void WhenEnabled() override {}
    void WhenDisabled() override {}
    void OnDestroy() override { ReleaseScroller(); }
};

// The player and the player's buddies among the division leaderboard, each at the rank
// the division gives them; a caption says so when no buddy plays in the division.
class LeagueFriendsRankingScrollerController final : public engine::Component,
                                                     public LeagueListRows<LeagueItemCellView, LeagueRankingData> {
public:
    static constexpr const char* CellIdentifier = "LeagueFriendRanking";

    engine::GameObject* textNoFriends { nullptr };

    LeagueFriendsRankingScrollerController() : LeagueListRows(CellIdentifier, 64) { }

    void Fill();

protected:
    void OnEnable() override { Fill(); }
    void OnDestroy() override { ReleaseScroller(); }
};

// One division of the ladder: its badge, its name and the keys it pays.
class LeagueDivisionItemCellView final : public engine::ListCellView {
public:
    LeagueBadge* leagueBadge { nullptr };
    engine::Text* textLabel { nullptr };
    CurrencyLabel* currencyLabel { nullptr };

    static LeagueDivisionItemCellView* Create(engine::GameObject* parent, float width, float height);

    void SetData(const LeagueDivisionData& division);
};

// Every division of the ladder, in the server's order, as a recycling list.
class LeagueDivisionScrollerController final : public IStartable, public LeagueListRows<LeagueDivisionItemCellView, LeagueDivisionData> {
public:
    static constexpr const char* CellIdentifier = "LeagueDivision";

    LeagueDivisionScrollerController() : LeagueListRows(CellIdentifier, 96) { }

    void Fill();

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override { Fill(); }
    void WhenEnabled() override {}
    void WhenDisabled() override {}
    void OnDestroy() override { ReleaseScroller(); }
};

// "Top {0} players promote to {1}", or at the top division who demotes.
class LeagueLeaderboardProgressBar final : public IStartable {
public:
    engine::Text* textPromoteRegion { nullptr };

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override {}
    void WhenDisabled() override {}
};

// A three-colour bar of the demotion, safe and promotion zones, laid out once.
class LeaguePromoteBar final : public engine::Component {
public:
    engine::RectTransform* _colorGroup { nullptr };
    engine::RectTransform* _redRegion { nullptr };
    engine::RectTransform* _yellowRegion { nullptr };
    engine::RectTransform* _greenRegion { nullptr };
    engine::RectTransform* _arrow { nullptr };
    float _maxSize { 50 };
    float _demoteRegion { 0 };
    float _promoteRegion { 0 };

protected:
    void Start() override;
};

// The zone a division gives a rank; Yellow, logged, without a division.
LeagueZone ZoneOrSafe(const LeagueDivisionData* division, int32_t rank);

// A badge of the given size, label under it when shown.
LeagueBadge* BuildLeagueBadge(engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 position, float size, bool showLabel);
LeagueCountdownTimer* BuildLeagueCountdown(engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 position);

}
