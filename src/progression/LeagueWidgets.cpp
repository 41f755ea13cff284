/*
 * Builds the league's small widgets in code and fills them from LeagueManager's data. Builders
 * create the object tree and hand child pointers to the components, and later calls write figures,
 * names and colours through those pointers, mostly testing them for null first. Lists copy rows
 * from the manager and pass them to ShowRows, which has the scroller ask for cells. The countdown
 * is driven by Update, which starts one routine that rewrites the figures until the week's end.
 * Zone colours come from the division a rank is judged in, with Yellow as the fallback.
 */
#include "progression/LeagueWidgets.h"

#include "account/UserManager.h"
#include "engine/Debug.h"
#include "engine/Delay.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#ifdef QB_HAVE_ART
#include "engine/art/PixelCanvas.h"
#endif
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "foundation/SpritePaths.h"
#include "lobby/LobbyWidgets.h"
#include "progression/FriendManager.h"
#include "progression/LeagueManager.h"
#include "ui/ChipLabel.h"
#include "ui/WidgetKit.h"

#include <fmt/format.h>

#include <algorithm>

namespace qb {

using W = LobbyWidgets;
using P = LobbyPalette;
using engine::Color;

namespace {

constexpr Color ZoneGreen { 0.18f, 0.62f, 0.30f, 1 };
constexpr Color ZoneYellow { 0.85f, 0.66f, 0.16f, 1 };
constexpr Color ZoneRed { 0.74f, 0.20f, 0.18f, 1 };
constexpr Color RowColour { 0.04f, 0.22f, 0.14f, 1 };
constexpr Color SelfRowColour { 0.36f, 0.25f, 0.09f, 1 };

#ifdef QB_HAVE_ART
constexpr int BadgePixels = 192;

// Scales the three colour channels and leaves alpha alone, so a factor below 1 darkens: a red of
// 0.80 by 0.75 gives 0.60.
Color Darker(Color colour, float by) { return { colour.r * by, colour.g * by, colour.b * by, colour.a }; }

// Shapes are painted from back to front, so their order matters. With 192 pixels the centre is 96,
// the rim disc has radius 92 and the face radius 74, leaving a darker edge around it.
engine::Sprite DrawBadge(const std::string& name, Color metal, const std::string& mark)
{
    engine::PixelCanvas canvas(BadgePixels, BadgePixels);
    const float c = BadgePixels / 2.0f;
    canvas.FillCircle(c, c, c - 4, Darker(metal, 0.75f));
    canvas.FillCircle(c, c - 6, c - 22, metal);
    canvas.StrokeCircle(c, c, c - 4, 10, Darker(metal, 0.45f));
    canvas.StrokeCircle(c, c, c - 26, 4, { 1, 1, 1, 0.45f });
    canvas.FillDiamond(c, c - 4, 34, 52, { 1, 1, 1, 0.85f });
    canvas.FillDiamond(c, c - 4, 22, 36, Darker(metal, 0.8f));
    if (!mark.empty())
        canvas.Text(mark, c, c - 4, 56, P::Cream, true);
    // The path comes from the same function that BadgePath uses, so a badge drawn under an asset
    // name is looked up under the same path.
    return canvas.ToSprite(name, SpritePaths::LeagueBadge(name));
}
#endif

// Points into the manager's own optional, so use the result at once and do not store it. It is
// null when there is no manager or the player has no division yet.
const LeagueDivisionData* PlayersDivision()
{
    auto* leagues = LeagueManager::Instance();
    return leagues && leagues->Division ? &*leagues->Division : nullptr;
}

}

void LeagueArt::Register()
{
#ifdef QB_HAVE_ART
    // Paired with BadgeNames by index. The loop runs to the number of names, so a new name needs a
    // colour at the same place here.
    const Color metals[] { { 0.80f, 0.50f, 0.25f, 1 }, { 0.78f, 0.80f, 0.84f, 1 }, { 0.96f, 0.78f, 0.30f, 1 } };
    for (size_t i = 0; i < std::size(BadgeNames); ++i)
        engine::Resources::RegisterSprite(DrawBadge(BadgeNames[i], metals[i], ""));
    engine::Resources::RegisterSprite(DrawBadge(LeagueBadge::UnknownBadgeAsset, { 0.45f, 0.48f, 0.48f, 1 }, "?"));
#endif
}

LeagueZone ZoneOrSafe(const LeagueDivisionData* division, int32_t rank)
{
    if (division)
        return division->FindZone(rank);
    engine::Debug::LogError("No league division to find the zone of rank " + std::to_string(rank) + " in");
    return LeagueZone::Yellow;
}

// ---------------------------------------------------------------- badge

void LeagueBadge::SetLeagueDivision(const LeagueDivisionData* division)
{
    // Keeps a copy, so the caller's division need not outlive the call. Null clears the badge back
    // to its unknown state.
    _division = division ? std::optional<LeagueDivisionData>(*division) : std::nullopt;
    Refresh();
}

std::string LeagueBadge::BadgePath() const
{
    return SpritePaths::LeagueBadge(_division ? std::string_view(_division->BadgeAsset) : std::string_view {});
}

void LeagueBadge::Refresh()
{
    if (_image)
        _image->SetSprite(engine::Resources::LoadSprite(BadgePath()));
    // The label is built whatever showLabel says, and it is here that its object is switched on or
    // off. Without a division it reads "?".
    if (_text) {
        _text->SetText(_division ? _division->LabelWithTier() : "?");
        Helpers::SetActive(_text->Owner(), showLabel);
    }
}

LeagueBadge* BuildLeagueBadge(engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 position, float size, bool showLabel)
{
    auto* root = W::Rect("LeagueBadge", parent, anchor, position, { size, size });
    auto* badge = root->Owner()->AddComponent<LeagueBadge>();
    badge->_image = root->Owner()->AddComponent<engine::Image>();
    badge->_image->SetRaycastTarget(false);
    badge->showLabel = showLabel;
    badge->_text = W::Label("Label", root->Owner(), { 0.5f, 0 }, { 0, -26 }, { size * 2, 40 }, "?", 30, P::Gold);
    return badge;
}

// ---------------------------------------------------------------- countdown

void LeagueCountdownNumber::Start()
{
    // Written at Start and not when the component is added, because the builder assigns the unit
    // and its text only after AddComponent.
    if (_textUnit)
        _textUnit->SetText(_unit);
}

void LeagueCountdownNumber::UpdateValue(int64_t value)
{
    // Pads to two digits: 7 becomes "07", 12 stays "12" and 100 keeps all three. The value is
    // expected to be zero or more.
    if (_textValue)
        _textValue->SetText((value <= 9 ? "0" : "") + std::to_string(value));
}

DateTime LeagueCountdownTimer::WeekEnd()
{
    auto* leagues = LeagueManager::Instance();
    // The default DateTime stands for "no end known", which both SetEndsAt and Update test for.
    return leagues ? leagues->WeekEndsAtDate() : DateTime {};
}

void LeagueCountdownTimer::SetEndsAt(DateTime endsAt)
{
    // An unknown end does not wipe a known one, and setting the same end again does not ask for a
    // restart.
    if (endsAt == _endsAt || endsAt == DateTime {})
        return;
    _endsAt = endsAt;
    // Only raises a flag, which Update acts on. A loop already running reads _endsAt afresh on
    // each pass, so it follows the new end without being restarted.
    _timeUpdated = true;
}

void LeagueCountdownTimer::Update()
{
    // Allows one routine at a time. The flag is used up on each start, so a countdown that has run
    // out is not started again every frame; enabling the widget raises the flag again.
    if (_endsAt == DateTime {} || !_timeUpdated || IsTicking())
        return;
    _timeUpdated = false;
    // The lambda captures this, so the routine must not outlive the component. That is why both
    // disabling and destroying stop it.
    _ticking = engine::Routines::Start([this](engine::CancellationToken token) { return Tick(token); }, "LeagueCountdown");
}

engine::Task<> LeagueCountdownTimer::Tick(engine::CancellationToken token)
{
    // Shows first and waits afterwards, so the figures appear without a second's delay. The loop
    // ends by itself when ShowRemaining returns false.
    while (ShowRemaining())
        co_await engine::DelayRealtime(1.0, token);
}

bool LeagueCountdownTimer::ShowRemaining()
{
    namespace c = std::chrono;
    const auto remaining = _endsAt - LeagueManager::LocalNow();
    // An end already past gives a negative remainder and leaves here too, so the figures below are
    // never negative.
    if (remaining < c::seconds(1))
        return false;
    // Each cast drops the fraction. With 183845 seconds left there are 51 whole hours, so days is
    // 2 and hours 3; 3064 whole minutes leave 4, and the seconds leave 5.
    const int64_t totalHours = c::duration_cast<c::hours>(remaining).count();
    const std::pair<LeagueCountdownNumber*, int64_t> figures[] { { days, totalHours >= 24 ? totalHours / 24 : 0 },
        { hours, totalHours % 24 }, { minutes, c::duration_cast<c::minutes>(remaining).count() % 60 },
        { seconds, c::duration_cast<c::seconds>(remaining).count() % 60 } };
    for (const auto& [number, value] : figures)
        if (number)
            number->UpdateValue(value);
    return true;
}

void LeagueCountdownTimer::StopTicking()
{
    engine::Routines::Stop(_ticking);
    // Stopping may happen twice, on disable and then on destroy; the second time it works on an
    // empty handle and not on the old one.
    _ticking = {};
}

LeagueCountdownTimer* BuildLeagueCountdown(engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 position)
{
    constexpr float Cell = 96;
    // Four cells of 96 with three gaps of 12 make 420. The cell centres fall at 48, 156, 264 and
    // 372.
    auto* root = W::Rect("WeekCountdown", parent, anchor, position, { 4 * Cell + 3 * 12, 110 });
    auto* timer = root->Owner()->AddComponent<LeagueCountdownTimer>();
    const char* units[] { "DAYS", "HRS", "MIN", "SEC" };
    // Units and slots share one order, so the index that picks the caption also picks the timer's
    // field to fill.
    LeagueCountdownNumber** slots[] { &timer->days, &timer->hours, &timer->minutes, &timer->seconds };
    for (int i = 0; i < 4; ++i) {
        auto* cell = W::FramedPanel(units[i], root->Owner(), { 0, 0.5f }, { Cell / 2 + float(i) * (Cell + 12), 0 }, { Cell, 110 }, P::FeltDark,
            P::Gold, 2);
        auto* number = cell->Owner()->AddComponent<LeagueCountdownNumber>();
        number->_unit = units[i];
        number->_textValue = W::Label("Value", cell->Owner(), { 0.5f, 1 }, { 0, -38 }, { Cell, 60 }, "--", 44, P::Cream);
        number->_textUnit = W::Label("Unit", cell->Owner(), { 0.5f, 0 }, { 0, 20 }, { Cell, 28 }, "", 20, P::Muted);
        *slots[i] = number;
    }
    return timer;
}

// ---------------------------------------------------------------- rows

void LeagueZoneItem::SetRank(int32_t rank, LeagueZone zone)
{
    // The three tests exclude one another, so a recycled row never keeps the plate of its former
    // zone.
    _zone = zone;
    Helpers::SetActive(_zoneGreen, zone == LeagueZone::Green);
    Helpers::SetActive(_zoneYellow, zone == LeagueZone::Yellow);
    Helpers::SetActive(_zoneRed, zone == LeagueZone::Red);
    if (_textRank)
        _textRank->SetText(std::to_string(rank));
}

LeagueItemCellView* LeagueItemCellView::Create(engine::GameObject* parent, float width, float height)
{
    auto* root = W::Rect("LeagueRow", parent, { 0.5f, 1 }, { 0, 0 }, { width, height });
    auto* cell = root->Owner()->AddComponent<LeagueItemCellView>();
    auto* background = W::Rect("Background", root->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { width - 8, height - 8 });
    W::Fill(background, RowColour);
    cell->_background = background->Owner();
    auto* self = W::FramedPanel("BackgroundSelf", root->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { width - 8, height - 8 }, SelfRowColour, P::Gold, 2);
    cell->_backgroundSelf = self->Owner();

    // Offsets grow with the row height. For a row of 600 by 64 the zone is 72 wide and centred 44
    // from the left, and the name is centred at 269.
    auto* zone = W::Rect("Zone", root->Owner(), { 0, 0.5f }, { 12 + (height - 16) / 2 + 8, 0 }, { height + 8, height - 16 });
    cell->leagueZoneItem = zone->Owner()->AddComponent<LeagueZoneItem>();
    // Pairs each colour with the address of the field that receives its plate, so one loop builds
    // all three.
    const std::pair<engine::GameObject**, Color> plates[] { { &cell->leagueZoneItem->_zoneGreen, ZoneGreen },
        { &cell->leagueZoneItem->_zoneYellow, ZoneYellow }, { &cell->leagueZoneItem->_zoneRed, ZoneRed } };
    for (const auto& [slot, colour] : plates) {
        auto* plate = W::Rect("Plate", zone->Owner(), { 0.5f, 0.5f }, { 0, 0 }, zone->SizeDelta());
        W::Fill(plate, colour);
        *slot = plate->Owner();
    }
    cell->leagueZoneItem->_textRank = W::Label("Rank", zone->Owner(), { 0.5f, 0.5f }, { 0, 0 }, zone->SizeDelta(), "", height * 0.45f, P::Ink);
    cell->_textName = W::Label("Name", root->Owner(), { 0, 0.5f }, { height + 40 + (width * 0.55f) / 2, 0 }, { width * 0.55f, height - 8 }, "",
        height * 0.42f, P::Cream, engine::TextAnchor::MiddleLeft);
    cell->_textScore = W::Label("Score", root->Owner(), { 1, 0.5f }, { -24 - width * 0.12f, 0 }, { width * 0.24f, height - 8 }, "", height * 0.42f,
        P::Gold, engine::TextAnchor::MiddleRight);
    return cell;
}

void LeagueItemCellView::SetData(const LeagueRankingData& row)
{
    // The zone is judged by the player's current division, so the rows of one leaderboard share
    // the same limits.
    if (leagueZoneItem)
        leagueZoneItem->SetRank(row.Rank, ZoneOrSafe(PlayersDivision(), row.Rank));
    // Cells are reused, so a missing name must be written as empty text, or the previous row's
    // name would remain.
    if (_textName)
        _textName->SetText(row.Name.value_or(""));
    if (_textScore)
        _textScore->SetText(Helpers::ToCurrencyWithM(row.Score));
    Helpers::SetActive(_backgroundSelf, row.IsMe());
    Helpers::SetActive(_background, !row.IsMe());
}

void LeagueItemCellView::SetData(const LeagueResultData& result)
{
    auto* leagues = LeagueManager::Instance();
    // Last week's rank belongs to the division of PrevTier, not to the current one, which may have
    // changed since. If that division is not found, the zone falls back to Yellow.
    if (leagueZoneItem)
        leagueZoneItem->SetRank(result.Rank, ZoneOrSafe(leagues ? leagues->FindDivisionByTier(result.PrevTier) : nullptr, result.Rank));
    auto* user = UserManager::Instance();
    if (_textName)
        _textName->SetText(user && user->Username ? *user->Username : "");
    if (_textScore)
        _textScore->SetText(Helpers::ToCurrencyWithM(result.Score));
    Helpers::SetActive(_backgroundSelf, true);
}

// ---------------------------------------------------------------- leaderboard list

void LeagueDivisionRankingScrollerController::Fill()
{
    auto* leagues = LeagueManager::Instance();
    // The rows are copied, so later changes in the manager show up only after another Fill.
    ShowRows(leagues ? leagues->DivisionLeaderboard : std::vector<LeagueRankingData> {});
}

// ---------------------------------------------------------------- buddies' ranking

void LeagueFriendsRankingScrollerController::Fill()
{
    auto* leagues = LeagueManager::Instance();
    auto* friends = FriendManager::Instance();
    std::vector<LeagueRankingData> rows;
    if (leagues)
        for (const auto& row : leagues->DivisionLeaderboard)
            if (row.IsMe() || (friends && row.PlId != 0 && friends->IsFriend(row.PlId)))
                rows.push_back(row);
    // The player's own row does not count, so a list holding nothing else still shows the caption.
    // This has to be worked out before the rows are moved away below.
    const bool buddies = std::any_of(rows.begin(), rows.end(), [](const LeagueRankingData& row) { return !row.IsMe(); });
    Helpers::SetActive(textNoFriends, !buddies);
    ShowRows(std::move(rows));
}

// ---------------------------------------------------------------- all divisions

LeagueDivisionItemCellView* LeagueDivisionItemCellView::Create(engine::GameObject* parent, float width, float height)
{
    auto* root = W::Rect("DivisionRow", parent, { 0.5f, 1 }, { 0, 0 }, { width, height });
    auto* cell = root->Owner()->AddComponent<LeagueDivisionItemCellView>();
    W::Fill(W::Rect("Background", root->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { width - 8, height - 8 }), RowColour);
    // A row 96 high gets a badge of 80, centred 56 from the left edge.
    const float badgeSize = height - 16;
    cell->leagueBadge = BuildLeagueBadge(root->Owner(), { 0, 0.5f }, { 16 + badgeSize / 2, 0 }, badgeSize, false);
    cell->textLabel = W::Label("Label", root->Owner(), { 0, 0.5f }, { badgeSize + 40 + width * 0.25f, 0 }, { width * 0.5f, height - 8 }, "",
        height * 0.36f, P::Cream, engine::TextAnchor::MiddleLeft);
    const float coin = height * 0.5f;
    cell->currencyLabel = WidgetKit::Currency("Reward", root->Owner(), { 1, 0.5f }, { -24 - width * 0.12f, 0 }, { width * 0.24f, coin },
        CurrencyType::Key);
    // The letter is placed on the key icon itself, so the label must have been created with the
    // Key currency and its icon be present.
    W::Label("Mark", cell->currencyLabel->iconKey->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { coin, coin }, "K", coin * 0.6f, P::Ink);
    return cell;
}

void LeagueDivisionItemCellView::SetData(const LeagueDivisionData& division)
{
    if (leagueBadge)
        leagueBadge->SetLeagueDivision(&division);
    if (textLabel)
        textLabel->SetText(division.LabelWithTier());
    if (currencyLabel) {
        // The currency is set before the value, so that the amount is never applied under another
        // currency.
        currencyLabel->rewardCurrency = CurrencyType::Key;
        currencyLabel->SetValue(division.RewardTokens);
    }
}

void LeagueDivisionScrollerController::Fill()
{
    auto* leagues = LeagueManager::Instance();
    ShowRows(leagues ? leagues->LeagueDivisions : std::vector<LeagueDivisionData> {});
}

// ---------------------------------------------------------------- captions and bars

void LeagueLeaderboardProgressBar::WhenAddedToScene()
{
    const auto* division = PlayersDivision();
    auto* leagues = LeagueManager::Instance();
    // When something is missing, the caption keeps the text it already had.
    if (!division || !leagues || !textPromoteRegion)
        return;
    // The top division has nothing above it, so the caption tells who drops out. Elsewhere it
    // names the division above, and if the neighbouring tier is not found nothing is written.
    if (division->IsMax) {
        if (const auto* below = leagues->FindDivisionByTier(division->DemoteTier))
            textPromoteRegion->SetText(fmt::format("Bottom {} players demote to {}", division->DemoteRegion, below->LabelWithTier()));
    } else if (const auto* above = leagues->FindDivisionByTier(division->PromoteTier)) {
        textPromoteRegion->SetText(fmt::format("Top {} players promote to {}", division->PromoteRegion, above->LabelWithTier()));
    }
}

// Runs once, so the region sizes must be set before Start. For a width of 500, 50 places, 10
// demoted and 15 promoted, red is 100 wide, yellow 250 and green 150 starting at 350.
void LeaguePromoteBar::Start()
{
    if (!_colorGroup || _maxSize <= 0) {
        engine::Debug::LogError("The league zone bar has no width to share out");
        return;
    }
    const float width = _colorGroup->SizeDelta().x;
    const float red = width * _demoteRegion / _maxSize;
    const float green = width * _promoteRegion / _maxSize;
    const auto place = [](engine::RectTransform* region, float left, float regionWidth) {
        if (!region)
            return;
        // With the pivot on the left edge, the x position is where the region begins and a new
        // width grows to the right. Height and vertical position stay as they were.
        region->SetPivot({ 0, 0.5f });
        region->SetAnchoredPosition({ left, region->AnchoredPosition().y });
        region->SetSizeDelta({ regionWidth, region->SizeDelta().y });
    };
    place(_redRegion, 0, red);
    // Yellow takes what the other two leave, so the three always add up to the full width. The
    // demoted and promoted counts together must not exceed _maxSize, or this width turns negative.
    place(_yellowRegion, red, width - red - green);
    place(_greenRegion, width - green, green);
    // Puts the arrow two places short of the right end: for 50 places on a width of 500 it stands
    // at 480.
    if (_arrow)
        _arrow->SetAnchoredPosition({ width * (_maxSize - 2) / _maxSize, _arrow->AnchoredPosition().y });
}

}
