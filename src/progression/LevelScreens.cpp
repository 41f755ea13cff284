/*
 * Builds and runs two views: a scrolling row of level cards with a Claim button, and a level-up
 * banner that slides in and out. The build functions create the widgets and hand their pointers to
 * the view, which reads its data when it is shown. The card row is rebuilt from LevelManager on
 * each showing and after each claim, and every card picks its look by comparing its level with the
 * player's. A claim goes out through LevelServices and comes back as an event, not as a return
 * value. Both views first show themselves in Start and on later enables in OnEnable.
 */
#include "progression/LevelScreens.h"

#include "account/UserManager.h"
#include "engine/BuildScope.h"
#include "engine/DelayedCall.h"
#include "engine/GameObject.h"
#include "engine/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "net/LevelServices.h"
#include "progression/LevelManager.h"
#include "progression/SocialFrame.h"
#include "ui/ChipLabel.h"
#include "ui/UiTweens.h"
#include "ui/ViewManager.h"
#include "ui/WidgetKit.h"

#include <algorithm>

namespace qb {

using engine::Ease;
using engine::Vector2;
using W = LobbyWidgets;
using P = LobbyPalette;

namespace {

constexpr float CardHeight = 330;

// A non-null result points at a pointer that is itself set, so callers may dereference twice after
// one check. It is the address of the user manager's own pointer, so use it at once and don't keep
// it.
const std::shared_ptr<const Level>* PlayersLevel()
{
    auto* user = UserManager::Instance();
    return user && user->CurrentLevel() ? &user->CurrentLevel() : nullptr;
}

LevelListItem* BuildLevelCard(engine::RectTransform* container, size_t index)
{
    // The card's left edge: 24 for index 0, 24 + 254 = 278 for index 1, 532 for index 2.
    const float x = XpView::CardSpacing + float(index) * (XpView::CardWidth + XpView::CardSpacing);
    auto* card = W::FramedPanel("Level Card " + std::to_string(index + 1), container->Owner(), { 0, 0.5f }, { 0, 0 },
        { XpView::CardWidth, CardHeight }, P::FeltDark, P::Gold, 4);
    // The pivot is on the left edge so that the anchored x is that edge; ScrollTo depends on this.
    card->SetPivot({ 0, 0.5f });
    card->SetAnchoredPosition({ x, 0 });
    auto* item = card->Owner()->AddComponent<LevelListItem>();
    item->_background = card->Owner()->GetComponent<engine::Image>();
    // Reaches 12 units past the card on each side. It goes first among the siblings to stay behind
    // the labels and coins, and takes no pointer hits.
    auto* sparkles = W::Rect("Sparkles", card->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { XpView::CardWidth + 24, CardHeight + 24 });
    W::Fill(sparkles, { 1, 0.86f, 0.35f, 0.35f })->SetRaycastTarget(false);
    sparkles->Owner()->SetAsFirstSibling();
    item->_waitingRewardSparkles = sparkles->Owner();
    item->_textLevel = W::Label("Level", card->Owner(), { 0.5f, 1 }, { 0, -44 }, { XpView::CardWidth - 20, 50 }, "", 34, P::Gold);
    // Both coins occupy the same spot; UpdateLevel shows at most one of them.
    item->imageChip = W::Coin("Chip", card->Owner(), { 0.5f, 0.5f }, { 0, 6 }, 96, WidgetKit::Palette::Chip, "$")->Owner();
    item->imageKey = W::Coin("Key", card->Owner(), { 0.5f, 0.5f }, { 0, 6 }, 96, WidgetKit::Palette::Key, "K")->Owner();
    // The big coin names the currency; the label carries only the amount.
    auto* amount = W::Rect("Reward", card->Owner(), { 0.5f, 0 }, { 0, 60 }, { XpView::CardWidth - 30, 50 });
    item->rewardLabel = amount->Owner()->AddComponent<CurrencyLabel>();
    item->rewardLabel->textValue = W::Label("Value", amount->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { XpView::CardWidth - 30, 50 },
        "", 36, P::Cream);
    // The done and locked badges also share one spot, and their statuses exclude each other.
    auto* checked = W::FramedPanel("Done", card->Owner(), { 0.5f, 1 }, { 0, -92 }, { 130, 32 }, P::Play, P::Cream, 2);
    W::Label("Text", checked->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { 130, 32 }, "DONE \u2713", 20, P::Cream);
    item->_imageChecked = checked->Owner();
    auto* locked = W::FramedPanel("Locked", card->Owner(), { 0.5f, 1 }, { 0, -92 }, { 130, 32 }, P::Locked, P::Muted, 2);
    W::Label("Text", locked->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { 130, 32 }, "LOCKED", 20, P::Muted);
    item->_imageLocked = locked->Owner();
    return item;
}

}

// ---------------------------------------------------------------- card

LevelStatus LevelListItem::GetLevelStatus(const Level& level)
{
    // Ids serve as ranks here, so they must rise along the ladder. With the player on 5, level 6
    // is Next, 5 is InProgress, and 4 is one of the two completed states. Without a current level
    // every card is Next.
    const auto* current = PlayersLevel();
    if (!current || level.Id > (*current)->Id)
        return LevelStatus::Next;
    if (level.Id == (*current)->Id)
        return LevelStatus::InProgress;
    // Reached only for levels below the player's, so an unclaimed reward on the current level
    // still leaves that card InProgress.
    auto* levels = LevelManager::Instance();
    return levels && levels->HasUnclaimedLevelRewardForLevel(level) ? LevelStatus::CompletedNotClaimed : LevelStatus::Completed;
}

void LevelListItem::UpdateLevel(const Level& level)
{
    // Kept because ScrollToRelevantCard finds its card by this id.
    _levelId = level.Id;
    _status = GetLevelStatus(level);
    if (_textLevel)
        _textLevel->SetText(level.Name());
    const bool bright = _status == LevelStatus::InProgress || _status == LevelStatus::CompletedNotClaimed;
    if (_background)
        _background->SetColor(bright ? P::Gold : _disabledColor);
    Helpers::SetActive(_imageChecked, _status == LevelStatus::Completed);
    Helpers::SetActive(_imageLocked, _status == LevelStatus::Next);
    Helpers::SetActive(_waitingRewardSparkles, _status == LevelStatus::CompletedNotClaimed);
    // A reward type that is neither of these shows no coin.
    Helpers::SetActive(imageChip, level.RewardType == "chip");
    Helpers::SetActive(imageKey, level.RewardType == "key");
    if (rewardLabel) {
        rewardLabel->rewardCurrency = level.RewardType == "chip" ? CurrencyType::Chip : CurrencyType::Key;
        rewardLabel->SetValue(level.Reward);
    }
}

// ---------------------------------------------------------------- XP screen

void XpView::Start()
{
    // OnEnable shows the screen only when this flag is set, so an enable that comes before Start
    // doesn't fill and animate it twice.
    SetIsStarted(true);
    ShowScreen();
}

void XpView::OnEnable()
{
    // Subscriptions are added on each enable and dropped in OnDisable; without that pairing a
    // reopened view would handle each click several times.
    if (_buttonBack)
        _listeners += _buttonBack->OnClick.Subscribe([this] { Close(); });
    // The click changes nothing on screen by itself; the cards are redrawn when
    // OnLevelRewardsClaimed is raised.
    if (_buttonClaim)
        _listeners += _buttonClaim->OnClick.Subscribe([] { LevelServices::ClaimLevelRewards(); });
    _listeners += LevelManager::OnLevelRewardsClaimed.Subscribe([this](const std::vector<LevelReward>& rewards) {
        RewardsClaimed(rewards);
    });
    if (IsStarted())
        ShowScreen();
}

void XpView::ShowScreen()
{
    FillList();
    // Everything the sequence brings in has to start invisible, including after an earlier showing
    // left it fully visible.
    for (auto* group : { _background, _levelRewards, _bottomContainer })
        if (group)
            group->SetAlpha(0);
    if (_textTitle)
        _textTitle->SetLocalScale({ 0, 0, 0 });
    // A closing sequence still running would fade the same groups out and end by hiding the view,
    // so it is stopped before the new one starts.
    _animation.Kill();
    auto sequence = engine::Sequence::Create();
    // The four steps run one after another, so scrolling starts after about 2 seconds, once the
    // row is visible. The link ties the sequence to this view, which the callback uses.
    sequence.Append(UiTweens::Fade(_background, 1, 0.5f).SetEase(Ease::OutQuad))
        .Append(UiTweens::Scale(_textTitle, 1, 0.5f).SetEase(Ease::OutBack))
        .Append(UiTweens::Fade(_levelRewards, 1, 0.5f))
        .Append(UiTweens::Fade(_bottomContainer, 1, 0.5f).SetEase(Ease::OutQuad))
        .AppendCallback([this] { ScrollToRelevantCard(); })
        .SetLink(this);
    _animation = sequence;
}

void XpView::FillList()
{
    // The card pointers don't own their components, so they are dropped together with the objects
    // they point to.
    Helpers::DestroyChildren(_levelListItemContainer);
    _cards.clear();
    // Stays 0 when no card matches the player's level, so 0 alone doesn't prove that the first
    // card is current.
    _currentLevelIndex = 0;
    auto* levels = LevelManager::Instance();
    if (!levels || !_levelListItemContainer)
        return;
    const auto* current = PlayersLevel();
    for (const auto& level : levels->Levels()) {
        auto* card = BuildLevelCard(_levelListItemContainer, _cards.size());
        card->UpdateLevel(*level);
        // Compared by id: after a new authorize reply the held level may be a record of the
        // ladder before it.
        if (current && level->Id == (*current)->Id)
            _currentLevelIndex = static_cast<int>(_cards.size());
        // Added after the check above, so that the size read there is this card's own index.
        _cards.push_back(card);
    }
    // Wide enough for every card plus a gap at both ends: ten cards give 24 + 10 * 254 = 2564. The
    // height is left as it was.
    _levelListItemContainer->SetSizeDelta(
        { CardSpacing + float(_cards.size()) * (CardWidth + CardSpacing), _levelListItemContainer->SizeDelta().y });
    UpdateHeader();
}

void XpView::UpdateHeader()
{
    const auto* current = PlayersLevel();
    auto* levels = LevelManager::Instance();
    if (!current || !levels)
        return;
    if (_textCurrentLevel)
        _textCurrentLevel->SetText((*current)->Name());
    // Claim can be pressed only while something is waiting; FillList gets here after a claim too,
    // which turns the button off again.
    if (_buttonClaim)
        _buttonClaim->SetInteractable(levels->HasUnclaimedLevelRewards());
}

void XpView::ScrollToRelevantCard()
{
    auto* levels = LevelManager::Instance();
    const auto* current = PlayersLevel();
    if (!levels)
        return;
    // A waiting reward takes priority over the current level. The first one in list order is used,
    // which need not be the lowest level.
    int id = 0;
    if (levels->HasUnclaimedLevelRewards())
        id = levels->UnclaimedLevelRewards().front().LevelId;
    else if (current)
        id = (*current)->Id;
    else
        return;
    // The id may belong to no card, for example when a reward names a level outside the ladder;
    // the row then stays where it is.
    auto card = std::find_if(_cards.begin(), _cards.end(), [id](const LevelListItem* item) { return item->LevelId() == id; });
    if (card != _cards.end())
        ScrollTo(**card);
}

void XpView::ScrollTo(const LevelListItem& card)
{
    auto* content = _levelListItemContainer;
    auto* viewport = scrollRect ? scrollRect->Viewport() : nullptr;
    if (!content || !viewport)
        return;
    const float cardLeft = engine::RectTransform::Of(card.Owner())->AnchoredPosition().x;
    // The lowest x that still keeps the viewport filled. A viewport of 1500 and content of 2564
    // give -1064; content narrower than the viewport gives 0, which keeps the clamp's bounds in
    // order.
    const float farthest = std::min(0.0f, viewport->Size().x - content->SizeDelta().x);
    // Puts the card one gap from the viewport's left edge where the range allows. In that ten-card
    // row, index 4 starts at 1040 and gives -1016, while index 6 starts at 1548 and its -1524 is
    // held at -1064.
    const float target = std::clamp(CardSpacing - cardLeft, farthest, 0.0f);
    // The lambdas capture the content and not the view, and the tween is linked to that same
    // object. Only x is animated; y is read back at each step.
    engine::Tweens::To([content] { return content->AnchoredPosition().x; },
        [content](float x) { content->SetAnchoredPosition({ x, content->AnchoredPosition().y }); }, target, 0.5f)
        .SetEase(Ease::OutCirc)
        .SetLink(content);
}

void XpView::RewardsClaimed(const std::vector<LevelReward>& rewards)
{
    // LevelManager has already emptied its unclaimed list, so the claimed cards come back as
    // Completed.
    FillList();
    // Summed in 64 bits, since several 32-bit amounts could overflow together. Rewards of other
    // types are not counted.
    int64_t chips = 0;
    int64_t keys = 0;
    for (const auto& reward : rewards) {
        if (reward.IsChip())
            chips += reward.Reward;
        else if (reward.IsKey())
            keys += reward.Reward;
    }
    std::vector<GenericReward> granted;
    // A currency with a zero total gets no entry, so three chip rewards of 100 become a single
    // entry of 300.
    if (chips > 0)
        granted.push_back(GenericReward::CreateChipReward(chips));
    if (keys > 0)
        granted.push_back(GenericReward::CreateKeyReward(keys));
    if (auto* views = ViewManager::Instance())
        views->RewardAdded(granted);
}

void XpView::Close()
{
    // Stops an opening still in progress, or an earlier close if the button is pressed again.
    _animation.Kill();
    auto sequence = engine::Sequence::Create();
    // The opening steps in reverse order. Hide comes last, since hiding sooner would cut the fades
    // off.
    sequence.Append(UiTweens::Fade(_bottomContainer, 0, 0.5f).SetEase(Ease::InQuad))
        .Append(UiTweens::Fade(_levelRewards, 0, 0.5f).SetEase(Ease::InQuad))
        .Append(UiTweens::Scale(_textTitle, 0, 0.5f).SetEase(Ease::InBack))
        .Append(UiTweens::Fade(_background, 0, 0.5f).SetEase(Ease::InQuad))
        .AppendCallback([this] { Hide(); })
        .SetLink(this);
    _animation = sequence;
}

XpView* BuildXpView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    const Vector2 size { 1560, 800 };
    auto frame = SocialFrame::Build("Xp", canvas, size, "EXPERIENCE LEVELS");
    auto* view = frame.root->Owner()->AddComponent<XpView>();
    view->SetKey(ViewKey::Xp);
    view->_background = frame.background;
    view->_textTitle = engine::RectTransform::Of(frame.title->Owner());
    view->_buttonBack = frame.close;
    view->_textCurrentLevel = W::Label("CurrentLevel", frame.panel->Owner(), { 0.5f, 1 }, { 0, -130 }, { 700, 50 }, "", 32,
        P::Cream);

    auto* rewards = W::Rect("Rewards", frame.panel->Owner(), { 0.5f, 0.5f }, { 0, 10 }, { size.x - 60, CardHeight + 60 });
    W::Fill(rewards, P::FeltDark)->SetRaycastTarget(true);
    view->_levelRewards = rewards->Owner()->AddComponent<engine::CanvasGroup>();
    // The row is usually wider than this area, so cards outside it are clipped.
    rewards->Owner()->AddComponent<engine::RectMask2D>();
    view->scrollRect = rewards->Owner()->AddComponent<engine::ScrollRect>();
    view->scrollRect->SetVertical(false);
    auto* content = engine::RectTransform::CreateObject("Content", rewards);
    // Pinned to the left side over the full height, so FillList has only the width to set. With
    // the left pivot, x = 0 shows the start of the row and scrolling goes negative, which is the
    // range ScrollTo clamps to.
    content->SetAnchors({ 0, 0 }, { 0, 1 });
    content->SetPivot({ 0, 0.5f });
    content->SetSizeDelta({ 0, 0 });
    content->SetAnchoredPosition({ 0, 0 });
    view->scrollRect->SetContent(content);
    view->_levelListItemContainer = content;

    auto* bottom = W::Rect("Bottom", frame.panel->Owner(), { 0.5f, 0 }, { 0, 80 }, { 700, 100 });
    view->_bottomContainer = bottom->Owner()->AddComponent<engine::CanvasGroup>();
    W::Label("Hint", bottom->Owner(), { 0.5f, 1 }, { 0, 0 }, { 700, 30 }, "Every level you reach earns a reward.", 22, P::Muted);
    view->_buttonClaim = W::Button("Claim", bottom->Owner(), { 0.5f, 0.5f }, { 0, -16 }, { 320, 76 }, "CLAIM", P::Play, 32);
    return view;
}

// ---------------------------------------------------------------- level-up banner

void LevelUpView::Awake()
{
    if (!_container)
        return;
    // Taken once, before any motion; read during a slide, it would make a halfway point the
    // resting place. The hidden position is one banner height higher: y = -110 and height 150 give
    // 40.
    _shownPosition = _container->AnchoredPosition();
    _hiddenPosition = _shownPosition + Vector2 { 0, _container->SizeDelta().y };
}

void LevelUpView::Start()
{
    // As in XpView, the flag leaves the first showing to Start. Reopened calls Refresh as well, so
    // a further level restarts the banner.
    SetIsStarted(true);
    Refresh();
}

void LevelUpView::OnEnable()
{
    if (_btnClose)
        _listeners += _btnClose->OnClick.Subscribe([this] { CloseBanner(); });
    if (IsStarted())
        Refresh();
}

void LevelUpView::Refresh()
{
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The match is
    // exact: a caller must store a shared_ptr to const Level, as one to plain Level is not
    // recognised.
    const auto* level = std::any_cast<std::shared_ptr<const Level>>(&Extras());
    if (!level || !*level) {
        Hide();
        return;
    }
    if (_textMessage)
        _textMessage->SetText("YOU HAVE REACHED TO LEVEL " + std::to_string((*level)->Id));
    AnimateIn();
}

void LevelUpView::StopMotion()
{
    // The fade and the slide have different targets, so each needs its own stop.
    UiTweens::Stop(_fade);
    UiTweens::Stop(_container);
}

void LevelUpView::AnimateIn()
{
    // A timer left from an earlier showing would close this one early, and old tweens would
    // overwrite the start values set below.
    _pendingClose.Kill();
    StopMotion();
    if (_fade)
        _fade->SetAlpha(0);
    if (_container)
        _container->SetAnchoredPosition(_hiddenPosition);
    auto* container = _container;
    // The target is set explicitly so that StopMotion can find this tween through the container.
    engine::Tweens::To([container] { return container->AnchoredPosition(); },
        [container](Vector2 position) { container->SetAnchoredPosition(position); }, _shownPosition, _showDuration)
        .SetEase(Ease::OutCubic)
        .SetTarget(container)
        .SetLink(container);
    UiTweens::Fade(_fade, 1, _showDuration).SetEase(Ease::OutCubic);
    // The delay counts from the start of the slide: with 3 seconds and a 0.5 second entry, the
    // banner rests for about 2.5 seconds.
    _pendingClose = engine::DelayedCall(_closeDelay, [this] { CloseBanner(); });
}

void LevelUpView::CloseBanner()
{
    // The close button cancels the automatic close too, so it never closes a banner
    // opened after this one.
    _pendingClose.Kill();
    // The entry may still be running if the button is pressed early; the exit then starts from
    // wherever the banner is.
    StopMotion();
    auto* container = _container;
    engine::Tweens::To([container] { return container->AnchoredPosition(); },
        [container](Vector2 position) { container->SetAnchoredPosition(position); }, _hiddenPosition, _hideDuration)
        .SetEase(Ease::InQuint)
        .SetTarget(container)
        .SetLink(container);
    // Hide waits for the fade, which lasts as long as the slide, so the view goes away when both
    // are done.
    UiTweens::Fade(_fade, 0, _hideDuration).SetEase(Ease::InQuint).OnComplete([this] { Hide(); });
}

LevelUpView* BuildLevelUpView(engine::GameObject* canvas)
{
    engine::BuildScope scope;
    auto* root = engine::RectTransform::CreateObject("LevelUp", canvas);
    root->Stretch();
    // Awake derives both ends of the slide from this position and height, so changing them here
    // moves the animation too.
    auto* banner = W::FramedPanel("Banner", root->Owner(), { 0.5f, 1 }, { 0, -110 }, { 900, 150 }, P::Wood, P::Gold, 5);
    // The view sits on the stretched root, while the slide and the fade act on the banner below
    // it.
    auto* view = root->Owner()->AddComponent<LevelUpView>();
    view->SetKey(ViewKey::LevelUp);
    view->_container = banner;
    view->_fade = banner->Owner()->AddComponent<engine::CanvasGroup>();
    W::Label("Caption", banner->Owner(), { 0.5f, 1 }, { 0, -34 }, { 700, 36 }, "LEVEL UP!", 28, P::Cream);
    view->_textMessage = W::Label("Message", banner->Owner(), { 0.5f, 0.5f }, { 0, -14 }, { 760, 60 }, "", 38, P::Gold);
    view->_btnClose = W::Button("Close", banner->Owner(), { 1, 0.5f }, { -50, 0 }, { 60, 60 }, "X", P::Red, 30);
    return view;
}

}
