/*
 * Builds and runs a popup that asks for a star rating. A tap on a star raises one static event
 * shared by the stars, carrying that star's value; the view listens to it while enabled, lights or
 * empties the row and remembers the choice. Sending hides the popup, and a high enough choice goes
 * on to the rating manager.
 */
#include "ui/RateUsView.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "foundation/RatingManager.h"
#include "ui/UiTweens.h"
#include "ui/ViewAnimation.h"
#include "ui/WidgetFactory.h"

namespace qb {

namespace {

constexpr int StarCount = 5;
constexpr int HighestLowRating = 3;
constexpr engine::Color StarGold { 0.98f, 0.76f, 0.18f, 1 };
constexpr engine::Color StarEmpty { 0.78f, 0.76f, 0.7f, 1 };

}

void RatingStarItem::Start()
{
    _selected = false;
    if (fullStar) {
        fullStar->SetAlpha(0);
        Helpers::SetActive(fullStar, false);
    }
}

void RatingStarItem::OnEnable()
{
    if (button)
        _click = button->OnClick.Subscribe([this] { OnStarSelected.Raise(starItemValue); });
}

// Acts on a change of state only, so a star already lit keeps its fade when the row is updated
// again. Emptying is immediate and kills a fade that may still be waiting on its delay.
void RatingStarItem::UpdateStarItemVisibility(bool visible, int delayIndex)
{
    if (visible == _selected || !fullStar)
        return;
    _selected = visible;
    if (!visible) {
        _fade.Kill();
        Helpers::SetActive(fullStar, false);
        return;
    }
    fullStar->SetAlpha(0);
    Helpers::SetActive(fullStar, true);
    _fade.Kill();
    _fade = UiTweens::Fade(fullStar, 1, FadeDuration).SetDelay(static_cast<float>(delayIndex) * DelayDuration);
}

void RateUsView::OnEnable()
{
    View::OnEnable();
    _listeners += RatingStarItem::OnStarSelected.Subscribe([this](int rating) { OnStarSelected(rating); });
    if (sendButton)
        _listeners += sendButton->OnClick.Subscribe([this] { OnSend(); });
}

// Lights the row up to the rating, starting from the last one so that new stars alone fade in, one
// after another. From 0 to 4, stars one to four get delay indexes 0 to 3, or 0 to 0.15 s; from 4
// to 5, the fifth gets 0. A lower rating, say 2, restarts from 0: the first two are lit already
// and stay, the rest empty at once.
void RateUsView::OnStarSelected(int rating)
{
    _chosenRating = rating;
    int start = _lastRatingIndex;
    if (rating < _lastRatingIndex) {
        start = 0;
        _lastRatingIndex = 0;
    }
    for (int i = start; i < StarCount && i < static_cast<int>(starItems.size()); ++i)
        if (starItems[i])
            starItems[i]->UpdateStarItemVisibility(i < rating, i - _lastRatingIndex);
    _lastRatingIndex = rating;
}

void RateUsView::OnSend()
{
    Hide();
    // Also covers sending without a tap, when the choice is still 0.
    if (_chosenRating <= HighestLowRating)
        return;
    if (auto* rating = RatingManager::Instance())
        rating->AskForReview();
}

RateUsView* BuildRateUsView(engine::GameObject* canvas)
{
    auto* root = WidgetFactory::ScreenRoot("Rate Us", canvas)->Owner();
    auto* backdrop = WidgetFactory::Backdrop(root);
    auto* panel = WidgetFactory::Panel("Panel", root, { 0.5f, 0.5f }, { 0, 0 }, { 900, 520 });
    WidgetFactory::Label("Title", panel->Owner(), { 0.5f, 1 }, { 0, -70 }, { 820, 80 }, "Enjoying Gin Rummy?", 48);
    WidgetFactory::Label("Message", panel->Owner(), { 0.5f, 1 }, { 0, -150 }, { 820, 60 }, "Tap a star to rate us.", 32);
    auto* view = root->AddComponent<RateUsView>();
    // Centres the five stars on the panel at a pitch of 140: value 1 sits at x -280, 3 at 0 and 5
    // at 280.
    for (int value = 1; value <= StarCount; ++value) {
        // A clear tap area holding an empty star glyph and a gold one above it.
        auto* star = WidgetFactory::Panel("Star " + std::to_string(value), panel->Owner(), { 0.5f, 0.5f },
            { (static_cast<float>(value) - 3) * 140, -10 }, { 120, 120 }, { 1, 1, 1, 0 });
        WidgetFactory::Label("Empty", star->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { 120, 120 }, "\u2605", 110,
            engine::TextAnchor::MiddleCenter, StarEmpty);
        auto* full = WidgetFactory::Label("Full", star->Owner(), { 0.5f, 0.5f }, { 0, 0 }, { 120, 120 }, "\u2605", 110,
            engine::TextAnchor::MiddleCenter, StarGold);
        auto* item = star->Owner()->AddComponent<RatingStarItem>();
        item->starItemValue = value;
        item->button = star->Owner()->AddComponent<engine::Button>();
        item->fullStar = WidgetFactory::FadeGroup(full->Owner());
        view->starItems.push_back(item);
    }
    view->sendButton = WidgetFactory::LabelledButton("Send", panel->Owner(), { 0.5f, 0 }, { 0, 90 }, { 320, 96 }, "Send",
        WidgetFactory::Palette::Accept);
    auto* animation = root->AddComponent<ViewAnimation>();
    animation->background = WidgetFactory::FadeGroup(backdrop->Owner());
    animation->content = WidgetFactory::FadeGroup(panel->Owner());
    view->SetKey(ViewKey::RateUs);
    return view;
}

}
