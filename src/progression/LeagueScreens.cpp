/*
 * Builds four league screens in code and fills them from the league manager: last week's result,
 * the weekly summary, a side panel with the leaderboard, and the welcome. Each builder creates the
 * widgets and stores pointers to them in its view, which later reads the manager's current state
 * and writes it into them. Start marks a view as started and does the first fill; OnEnable fills
 * again only after that, so each showing has fresh data without filling twice at first. The result
 * and welcome screens also send the player's answer to the server.
 */
#include "progression/LeagueScreens.h"

#include "engine/BuildScope.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListScroller.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/AnimationHelpers.h"
#include "foundation/Helpers.h"
#include "net/LeagueServices.h"
#include "progression/LeagueManager.h"
#include "progression/LeagueWidgets.h"
#include "progression/SocialFrame.h"
#include "ui/SidePopupAnimation.h"
#include "ui/TabGroup.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"
#include "ui/WidgetKit.h"

#include <fmt/format.h>

namespace qb {

using engine::Ease;
using engine::Vector2;
using W = LobbyWidgets;
using P = LobbyPalette;

namespace {

// Null while there is no manager, so the callers test it before use.
LeagueManager* Leagues() { return LeagueManager::Instance(); }

// Null for a missing badge and for one without a CanvasGroup. BuildLeagueResultView adds the group
// to both its badges, which is what makes them fadable.
engine::CanvasGroup* GroupOf(LeagueBadge* badge)
{
    return badge ? badge->Owner()->GetComponent<engine::CanvasGroup>() : nullptr;
}

// Anchored to the top centre of its parent, so a negative y in the callers counts downwards from
// the top edge.
engine::Text* WrappedLabel(const std::string& name, engine::GameObject* parent, Vector2 position, Vector2 size, float fontSize, engine::Color colour)
{
    auto* text = W::Label(name, parent, { 0.5f, 1 }, position, size, "", fontSize, colour);
    text->SetWrap(true);
    return text;
}

// A key coin with an amount beside it.
engine::Text* KeyAmount(engine::GameObject* parent, Vector2 anchor, Vector2 position, float fontSize)
{
    auto* row = W::Rect("KeyReward", parent, anchor, position, { 300, 60 });
    // Offsets are from the row's centre: the coin covers -87 to -33 and the label -30 to 130, so
    // the amount starts right beside the coin.
    W::Coin("Key", row->Owner(), { 0.5f, 0.5f }, { -60, 0 }, 54, WidgetKit::Palette::Key, "K");
    return W::Label("Amount", row->Owner(), { 0.5f, 0.5f }, { 50, 0 }, { 160, 60 }, "", fontSize, P::Cream, engine::TextAnchor::MiddleLeft);
}

// A dark, clipped area that scrolls a recycling list.
engine::RectTransform* ListArea(const std::string& name, engine::GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size)
{
    auto* area = W::Rect(name, parent, anchor, position, size);
    W::Fill(area, P::FeltDark);
    area->Owner()->AddComponent<engine::RectMask2D>();
    area->Owner()->AddComponent<engine::ScrollRect>()->SetHorizontal(false);
    // The scroller sits on the area's own object, where RankingList and the summary's builder
    // fetch it again with GetComponent.
    area->Owner()->AddComponent<engine::ListScroller>()->SetSpacing(0);
    return area;
}

// The division leaderboard as a list of rows in a masked area.
LeagueDivisionRankingScrollerController* RankingList(engine::GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size, float rowHeight)
{
    auto* area = ListArea("Ranking", parent, anchor, position, size);
    auto* list = area->Owner()->GetComponent<engine::ListScroller>();
    auto* controller = area->Owner()->AddComponent<LeagueDivisionRankingScrollerController>();
    controller->scroller = list;
    controller->_cellSize = rowHeight;
    // The row width follows the area, so rows fill it from edge to edge.
    controller->_cellWidth = size.x;
    return controller;
}

}

// ---------------------------------------------------------------- result

void LeagueResultView::Start()
{
    // Read once, before any animation runs: AnimateDivisionChange doubles the badge's scale and
    // needs the resting value to come back to.
    if (leagueBadge)
        _badgeScale = engine::RectTransform::Of(leagueBadge->Owner())->LocalScale();
    // OnEnable leaves Refresh alone until this flag is set, so the first refresh happens here,
    // with _badgeScale known.
    SetIsStarted(true);
    Refresh();
}

void LeagueResultView::OnEnable()
{
    if (buttonContinue)
        _listeners += buttonContinue->OnClick.Subscribe([this] { ReadResult(); });
    if (buttonClaim)
        _listeners += buttonClaim->OnClick.Subscribe([this] { ReadResult(); });
    if (IsStarted())
        Refresh();
}

void LeagueResultView::Refresh()
{
    // Runs first so that the content is already transparent when Fill changes the texts and
    // badges.
    AnimateShow();
    Fill();
}

void LeagueResultView::Fill()
{
    auto* leagues = Leagues();
    if (!leagues || !leagues->PrevLeagueResult)
        return;
    // A copy, so everything below is built from one record, independent of the manager's optional
    // being reset.
    const auto result = *leagues->PrevLeagueResult;
    if (leagueResultItem)
        leagueResultItem->SetData(result);
    // Either pointer is null if the ladder holds no such tier. The texts then use a neutral
    // wording and the log names the missing tier.
    const auto* next = leagues->FindDivisionByTier(result.NextTier);
    const auto* previous = leagues->FindDivisionByTier(result.PrevTier);
    if (leagueBadge)
        leagueBadge->SetLeagueDivision(next);
    if (_textKeyReward)
        _textKeyReward->SetText(Helpers::ToCurrencyWithM(result.RewardTokens));
    if (!next)
        engine::Debug::LogError("No league division of tier " + std::to_string(result.NextTier) + " for last week's result");
    const std::string nextLabel = next ? next->LabelWithTier() : "a new league";
    // The promotion region of the division the player is in now, as it is the goal for the new
    // week, not the one just finished.
    const std::string region = next ? std::to_string(next->PromoteRegion) : "?";
    if (result.IsPromote()) {
        textResultType->SetText("YOU PROMOTED!");
        textDescription->SetText("Congratulations! You promoted to " + nextLabel
            + ". Claim your prize and keep playing to advance in this new Super League week.");
        // The badges change from the old division to the new one only if the tier changed.
        AnimateDivisionChange(previous);
    } else if (result.IsDemote()) {
        textResultType->SetText("YOU DEMOTED!");
        textDescription->SetText(fmt::format("You finished in the demotion zone with a rank of {} last week. To promote, aim to finish in "
                                             "the top {} of your leaderboard this time.",
            result.Rank, region));
        AnimateDivisionChange(previous);
    } else {
        textResultType->SetText("YOU ARE SAFE!");
        textDescription->SetText(fmt::format("You ended the competition in the safe zone with a rank of {} last week. You remained in the "
                                             "same league. Aim for top {} to promote this week.",
            result.Rank, region));
        // The old badge lies in the same place as the new one, so it is hidden when there is no
        // change to show.
        Helpers::SetActive(prevLeagueBadge, false);
    }
    // The two buttons share one position, and the reward decides which is seen: 25 tokens show
    // Claim, 0 shows Continue. Both lead to ReadResult().
    Helpers::SetActive(buttonClaim, result.RewardTokens > 0);
    Helpers::SetActive(buttonContinue, result.RewardTokens == 0);
}

void LeagueResultView::AnimateShow()
{
    // An earlier show or hide may still be running on the same widgets and would work against the
    // values set below.
    _animation.Kill();
    auto* title = textResultType ? engine::RectTransform::Of(textResultType->Owner()) : nullptr;
    for (auto* group : { _background, _content })
        if (group)
            group->SetAlpha(0);
    if (title)
        title->SetLocalScale({ 0, 0, 0 });
    auto sequence = engine::Sequence::Create();
    // The background fades in from 0 to 0.5 s, while title and content follow from 0.25 to 0.75 s.
    // The tweens start from the zero alpha and scale set above.
    sequence.Insert(0, UiTweens::Fade(_background, 1, 0.5f).SetEase(Ease::OutQuad))
        .Insert(0.25f, UiTweens::Scale(title, 1, 0.5f).SetEase(Ease::OutBack))
        .Insert(0.25f, UiTweens::Fade(_content, 1, 0.5f).SetEase(Ease::OutQuad))
        .SetLink(this);
    _animation = sequence;
}

void LeagueResultView::AnimateDivisionChange(const LeagueDivisionData* previous)
{
    auto* oldGroup = GroupOf(prevLeagueBadge);
    auto* newGroup = GroupOf(leagueBadge);
    // The change needs both badges and both groups; without them the screen stays as Fill left it,
    // and the failure is logged.
    if (!prevLeagueBadge || !leagueBadge || !oldGroup || !newGroup) {
        engine::Debug::LogError("The league result has no badges to change between");
        return;
    }
    prevLeagueBadge->SetLeagueDivision(previous);
    Helpers::SetActive(prevLeagueBadge, true);
    // Running fades are stopped before the alphas are set, or they would overwrite the starting
    // values on their next step.
    UiTweens::Stop(oldGroup);
    UiTweens::Stop(newGroup);
    newGroup->SetAlpha(0);
    oldGroup->SetAlpha(1);
    auto* badge = engine::RectTransform::Of(leagueBadge->Owner());
    // The new badge starts at twice its resting scale, so it seems to drop into place: a resting
    // scale of 1 goes from 2 back to 1.
    badge->SetLocalScale(_badgeScale * 2.0f);
    auto sequence = engine::Sequence::Create();
    // The old badge fades out during the first second; the new one shrinks and fades in during the
    // next. The sequence runs beside _animation and is not stored in it.
    sequence.Insert(0, UiTweens::Fade(oldGroup, 0, 1).SetEase(Ease::InQuad))
        .Insert(1, UiTweens::Scale(badge, _badgeScale, 1).SetEase(Ease::InExpo))
        .Insert(1, UiTweens::Fade(newGroup, 1, 1))
        .SetLink(this);
}

void LeagueResultView::ReadResult()
{
    if (auto* leagues = Leagues(); leagues && leagues->PrevLeagueResult) {
        try {
            // The stored result is not cleared here. LeagueActionDispatcher does that when the
            // server's reply carries result 0.
            LeagueServices::ReadLeagueResult(leagues->PrevLeagueResult->Id);
        } catch (const std::exception& error) {
            // A failed request is logged and swallowed, so the popup still closes.
            engine::Debug::LogException(error, "ReadLeagueResult");
        }
    }
    AnimateHide();
}

void LeagueResultView::AnimateHide()
{
    _animation.Kill();
    auto* title = textResultType ? engine::RectTransform::Of(textResultType->Owner()) : nullptr;
    auto sequence = engine::Sequence::Create();
    // The reverse of the opening: title and content go from 0 to 0.5 s, the background from 0.25
    // to 0.75 s. The appended callback comes after all of them, so Hide() cannot cut the fade
    // short.
    sequence.Insert(0, UiTweens::Scale(title, 0, 0.5f).SetEase(Ease::InBack))
        .Insert(0, UiTweens::Fade(_content, 0, 0.5f).SetEase(Ease::InQuad))
        .Insert(0.25f, UiTweens::Fade(_background, 0, 0.5f).SetEase(Ease::InQuad))
        .AppendCallback([this] { Hide(); })
        .SetLink(this);
    _animation = sequence;
}

LeagueResultView* BuildLeagueResultView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    // Each builder in this file calls this before it creates its first badge.
    LeagueArt::Register();
    auto frame = SocialFrame::Build("LeagueResult", canvas, { 1100, 900 }, "SUPER LEAGUE");
    auto* view = frame.root->Owner()->AddComponent<LeagueResultView>();
    view->SetKey(ViewKey::LeagueResult);
    view->_background = frame.background;
    view->_content = frame.content;
    // The result is acknowledged by its own buttons only.
    frame.close->Owner()->SetActive(false);
    auto* panel = frame.panel->Owner();
    view->textResultType = W::Label("ResultType", panel, { 0.5f, 1 }, { 0, -150 }, { 900, 80 }, "", 60, P::Gold);
    // Loops over the addresses of the two fields, so both badges get the same place and size and a
    // CanvasGroup for the cross-fade.
    for (auto** badge : { &view->prevLeagueBadge, &view->leagueBadge }) {
        *badge = BuildLeagueBadge(panel, { 0.5f, 1 }, { 0, -305 }, 170, true);
        (*badge)->Owner()->AddComponent<engine::CanvasGroup>();
    }
    view->textDescription = WrappedLabel("Description", panel, { 0, -520 }, { 920, 120 }, 27, P::Cream);
    auto* row = W::Rect("ResultRow", panel, { 0.5f, 1 }, { 0, -630 }, { 820, 64 });
    // The same row type as in a list, used singly here; its size repeats that of the rectangle
    // around it.
    view->leagueResultItem = LeagueItemCellView::Create(row->Owner(), 820, 64);
    view->_textKeyReward = KeyAmount(panel, { 0.5f, 1 }, { 0, -715 }, 40);
    view->buttonClaim = W::Button("Claim", panel, { 0.5f, 0 }, { 0, 70 }, { 340, 84 }, "CLAIM", P::Play, 34);
    view->buttonContinue = W::Button("Continue", panel, { 0.5f, 0 }, { 0, 70 }, { 340, 84 }, "CONTINUE", P::WoodLight, 34);
    return view;
}

// ---------------------------------------------------------------- summary

void LeagueSummaryView::Start()
{
    if (leftGroup) {
        // The laid-out position is read before Refresh() moves the group. With the builder's x of
        // 320 the slide starts at 120 and ends at 320.
        _finalPosition = leftGroup->AnchoredPosition();
        _initialPosition = _finalPosition - Vector2 { 200, 0 };
    }
    SetIsStarted(true);
    Refresh();
}

void LeagueSummaryView::OnEnable()
{
    if (buttonClose)
        _listeners += buttonClose->OnClick.Subscribe([this] { Hide(); });
    if (IsStarted())
        Refresh();
}

void LeagueSummaryView::Refresh()
{
    if (background) {
        // Reopening can interrupt the last fade, so it is stopped and the alpha put back to 0
        // before a new one starts. The left group below is treated the same way.
        UiTweens::Stop(background);
        background->SetAlpha(0);
        AnimationHelpers::Appear(background, 1, 0.4f);
    }
    if (leftGroup) {
        UiTweens::Stop(leftGroup);
        leftGroup->SetAnchoredPosition(_initialPosition);
        UiTweens::MoveAnchored(leftGroup, _finalPosition, 0.5f).SetEase(Ease::OutExpo);
    }
    auto* leagues = Leagues();
    // The opening animation above needs no league data, so it plays even without a manager.
    if (!leagues)
        return;
    if (leagueCountdownTimer)
        leagueCountdownTimer->SetEndsAt(leagues->WeekEndsAtDate());
    // The badge is given null if the player has no division, while the texts below keep what they
    // showed.
    const auto* division = leagues->Division ? &*leagues->Division : nullptr;
    if (leagueBadge)
        leagueBadge->SetLeagueDivision(division);
    if (!division)
        return;
    if (textRewardTokens)
        textRewardTokens->SetText(std::to_string(division->RewardTokens));
    if (textCurrentDivision)
        textCurrentDivision->SetText(division->LabelWithTier());
}

LeagueSummaryView* BuildLeagueSummaryView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    LeagueArt::Register();
    const Vector2 size { 1560, 880 };
    auto frame = SocialFrame::Build("LeagueSummary", canvas, size, "SUPER LEAGUE");
    auto* view = frame.root->Owner()->AddComponent<LeagueSummaryView>();
    view->SetKey(ViewKey::LeagueSummary);
    view->background = frame.background;
    view->buttonClose = frame.close;
    auto* panel = frame.panel->Owner();

    // Positions give the centre, hence margin plus half the width: 40 + 280 puts the left edge at
    // 40 and the right edge at 600 of the panel's 1560.
    auto* left = W::FramedPanel("LeftGroup", panel, { 0, 0.5f }, { 40 + 280, -45 }, { 560, 740 }, P::FeltDark, P::WoodLight, 3);
    view->leftGroup = left;
    view->leagueBadge = BuildLeagueBadge(left->Owner(), { 0.5f, 1 }, { 0, -130 }, 190, false);
    view->textCurrentDivision = W::Label("Division", left->Owner(), { 0.5f, 1 }, { 0, -265 }, { 520, 56 }, "", 44, P::Gold);
    W::Label("RewardCaption", left->Owner(), { 0.5f, 1 }, { 0, -330 }, { 520, 34 }, "WEEKLY REWARD", 24, P::Muted);
    view->textRewardTokens = KeyAmount(left->Owner(), { 0.5f, 1 }, { 0, -380 }, 40);
    W::Label("CountdownCaption", left->Owner(), { 0.5f, 1 }, { 0, -450 }, { 520, 34 }, "WEEK ENDS IN", 24, P::Muted);
    view->leagueCountdownTimer = BuildLeagueCountdown(left->Owner(), { 0.5f, 1 }, { 0, -535 });
    auto* caption = left->Owner()->AddComponent<LeagueLeaderboardProgressBar>();
    caption->textPromoteRegion = WrappedLabel("PromoteRegion", left->Owner(), { 0, -650 }, { 500, 80 }, 26, P::Cream);

    // This week's leaderboard, the buddies in it and the whole ladder, one tab each.
    view->listTabs = WidgetKit::Tabs("ListTabs", panel, { 1, 1 }, { -40 - 430, -135 }, { 860, 60 }, { "Leaderboard", "Buddies", "Divisions" });
    // Measured from the right edge, the lists cover x 660 to 1520, which leaves 60 beside the left
    // group. Downwards they run from 180 to 820, just below the tabs, which end at 165.
    const Vector2 listPosition { -40 - 430, -500 }, listSize { 860, 640 };
    auto* ranking = RankingList(panel, { 1, 1 }, listPosition, listSize, 64);
    auto* buddies = ListArea("BuddiesRanking", panel, { 1, 1 }, listPosition, listSize);
    // Wired by hand because RankingList attaches the controller of the full leaderboard. The three
    // values set below are the same as there.
    auto* friends = buddies->Owner()->AddComponent<LeagueFriendsRankingScrollerController>();
    friends->scroller = buddies->Owner()->GetComponent<engine::ListScroller>();
    friends->_cellSize = 64;
    friends->_cellWidth = listSize.x;
    // A child of the buddies area, so it appears and disappears with that tab. The controller
    // receives its object as textNoFriends.
    auto* none = WrappedLabel("NoBuddies", buddies->Owner(), { 0, -260 }, { 700, 120 }, 30, P::Muted);
    none->SetText("None of your buddies plays in your division this week.");
    friends->textNoFriends = none->Owner();
    auto* ladder = ListArea("Divisions", panel, { 1, 1 }, listPosition, listSize);
    auto* divisions = ladder->Owner()->AddComponent<LeagueDivisionScrollerController>();
    divisions->scroller = ladder->Owner()->GetComponent<engine::ListScroller>();
    divisions->_cellSize = 96;
    divisions->_cellWidth = listSize.x;
    // In the order of the tab titles given above. The three areas lie on top of each other, so a
    // new tab needs its title and its content at the same index.
    view->listTabs->_contents = { ranking->Owner(), buddies->Owner(), ladder->Owner() };
    return view;
}

// ---------------------------------------------------------------- table side panel

void LeagueLeaderboardView::Start()
{
    // Set before Refresh() so that later enables refresh by themselves; the first one is left to
    // this method.
    SetIsStarted(true);
    Refresh();
}

void LeagueLeaderboardView::OnEnable()
{
    if (IsStarted())
        Refresh();
}

void LeagueLeaderboardView::Refresh()
{
    auto* leagues = Leagues();
    // Without a division the badge and texts keep what they had.
    if (!leagues || !leagues->Division)
        return;
    const auto& division = *leagues->Division;
    if (currentDivisionBadge)
        currentDivisionBadge->SetLeagueDivision(&division);
    if (textCurrentDivision)
        textCurrentDivision->SetText(division.LabelWithTier());
    if (textInstantPromoteChips)
        textInstantPromoteChips->SetText(Helpers::ToCurrencyWithM(division.PromoteChips - leagues->Score) + " Chips left to PROMOTE!");
}

LeagueLeaderboardView* BuildLeagueLeaderboardView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    LeagueArt::Register();
    constexpr float Width = 720;
    auto* root = engine::RectTransform::CreateObject("LeagueLeaderboard", canvas);
    root->Stretch();
    // Created before the content, so the panel is drawn over the shade.
    auto* backdrop = engine::RectTransform::CreateObject("Backdrop", root);
    backdrop->Stretch();
    W::Fill(backdrop, P::Shade);
    auto* view = root->Owner()->AddComponent<LeagueLeaderboardView>();
    view->SetKey(ViewKey::LeagueLeaderboard);

    // Anchored along the parent's left edge over its full height. The pivot on the left lets the
    // width of 720 grow to the right, and a height delta of 0 keeps the parent's height.
    auto* content = W::Area("Content", root->Owner(), { 0, 0 }, { 0, 1 });
    content->SetPivot({ 0, 0.5f });
    content->SetSizeDelta({ Width, 0 });
    W::Fill(content, P::Felt);
    auto* edge = W::Area("Edge", content->Owner(), { 1, 0 }, { 1, 1 });
    edge->SetSizeDelta({ 6, 0 });
    W::Fill(edge, P::Gold);
    auto* strip = W::Rect("TitleStrip", content->Owner(), { 0.5f, 1 }, { 0, -50 }, { Width, 100 });
    W::Fill(strip, P::Wood);
    W::Label("Title", strip->Owner(), { 0.5f, 0.5f }, { -30, 0 }, { Width - 160, 80 }, "SUPER LEAGUE", 42, P::Gold);
    auto* close = W::Button("Close", strip->Owner(), { 1, 0.5f }, { -55, 0 }, { 66, 66 }, "X", P::Red, 34);

    // 40 + 65 is the margin plus half of the 130 badge, which ends at 170. The texts beside it are
    // 480 wide and start at 200, hence 200 + 240.
    view->currentDivisionBadge = BuildLeagueBadge(content->Owner(), { 0, 1 }, { 40 + 65, -185 }, 130, false);
    view->textCurrentDivision = W::Label("Division", content->Owner(), { 0, 1 }, { 200 + 240, -160 }, { 480, 56 }, "", 40, P::Gold,
        engine::TextAnchor::MiddleLeft);
    view->textInstantPromoteChips = W::Label("PromoteChips", content->Owner(), { 0, 1 }, { 200 + 240, -215 }, { 480, 40 }, "", 26, P::Cream,
        engine::TextAnchor::MiddleLeft);

    auto* bar = W::Rect("ZoneBar", content->Owner(), { 0.5f, 1 }, { 0, -290 }, { Width - 80, 22 });
    auto* zones = bar->Owner()->AddComponent<LeaguePromoteBar>();
    zones->_colorGroup = bar;
    zones->_maxSize = 10;
    zones->_demoteRegion = 3;
    zones->_promoteRegion = 3;
    // Pairs each region field with its colour, so that one loop can create the rectangle and store
    // it. Regions start with zero width and show nothing until they are given one.
    const std::pair<engine::RectTransform**, engine::Color> regions[] { { &zones->_redRegion, { 0.74f, 0.20f, 0.18f, 1 } },
        { &zones->_yellowRegion, { 0.85f, 0.66f, 0.16f, 1 } }, { &zones->_greenRegion, { 0.18f, 0.62f, 0.30f, 1 } } };
    for (const auto& [slot, colour] : regions) {
        *slot = W::Rect("Region", bar->Owner(), { 0, 0.5f }, { 0, 0 }, { 0, 22 });
        W::Fill(*slot, colour);
    }
    auto* caption = content->Owner()->AddComponent<LeagueLeaderboardProgressBar>();
    caption->textPromoteRegion = W::Label("PromoteRegion", content->Owner(), { 0.5f, 1 }, { 0, -330 }, { Width - 60, 40 }, "", 26, P::Cream);
    // The centre is 300, half the height, below -370, so the list begins 20 under the caption,
    // which ends at -350.
    RankingList(content->Owner(), { 0.5f, 1 }, { 0, -370 - 300 }, { Width - 60, 600 }, 60);

    // The view subscribes to no button itself. The animation is handed the close button and a
    // button covering the whole backdrop, together with the view and the parts to move and fade.
    view->animation = root->Owner()->AddComponent<LeftPopupAnimation>();
    view->animation->view = view;
    view->animation->content = content;
    view->animation->background = backdrop->Owner()->AddComponent<engine::CanvasGroup>();
    view->animation->buttonClose = close;
    view->animation->buttonModal = backdrop->Owner()->AddComponent<engine::Button>();
    return view;
}

// ---------------------------------------------------------------- welcome

void WelcomeToLeaguesView::Start()
{
    SetIsStarted(true);
    // The badge is filled here the first time and in OnEnable afterwards, when the division may
    // have changed.
    if (auto* leagues = Leagues(); leagues && leagueBadge)
        leagueBadge->SetLeagueDivision(leagues->Division ? &*leagues->Division : nullptr);
}

void WelcomeToLeaguesView::OnEnable()
{
    // Play and close do the same thing: either way the welcome counts as seen.
    for (auto* button : { buttonPlay, buttonClose })
        if (button)
            _listeners += button->OnClick.Subscribe([this] { Dismiss(); });
    // Skipped on the first enable, since Start() has yet to run and fills the badge itself.
    if (IsStarted() && leagueBadge)
        if (auto* leagues = Leagues())
            leagueBadge->SetLeagueDivision(leagues->Division ? &*leagues->Division : nullptr);
}

void WelcomeToLeaguesView::Dismiss()
{
    if (auto* leagues = Leagues())
        leagues->ShowWelcome = false;
    LeagueServices::DismissLeagueWelcome();
    Hide();
}

WelcomeToLeaguesView* BuildWelcomeToLeaguesView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    LeagueArt::Register();
    auto frame = SocialFrame::Build("WelcomeToLeagues", canvas, { 1000, 700 }, "SUPER LEAGUE");
    auto* view = frame.root->Owner()->AddComponent<WelcomeToLeaguesView>();
    view->SetKey(ViewKey::WelcomeToLeagues);
    view->buttonClose = frame.close;
    auto* panel = frame.panel->Owner();
    W::Label("Welcome", panel, { 0.5f, 1 }, { 0, -145 }, { 900, 70 }, "WELCOME TO SUPER LEAGUE!", 50, P::Gold);
    view->leagueBadge = BuildLeagueBadge(panel, { 0.5f, 1 }, { 0, -290 }, 160, true);
    // The text is fixed, so the view keeps no pointer to this label.
    WrappedLabel("Rules", panel, { 0, -505 }, { 860, 130 }, 28, P::Cream)
        ->SetText("Every game you finish this week adds to your league score. Finish in the top of your leaderboard to promote "
                  "and win keys; the bottom of it demotes.");
    view->buttonPlay = W::Button("Play", panel, { 0.5f, 0 }, { 0, 70 }, { 340, 84 }, "LET'S PLAY", P::Play, 34);
    return view;
}

}
