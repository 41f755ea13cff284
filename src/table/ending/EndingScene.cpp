/*
 * Builds the reveal's world objects in code and hands back the EndingAnimation that drives them.
 * The helpers each make one kind of object, and BuildEndingAnimation calls them in turn and stores
 * the results in the component's public fields. Anchor positions are local to the parent, so
 * moving a parent moves what hangs under it. The hand and the seats belong to the table and arrive
 * through EndingSceneParts; they are passed on, not created.
 */
#include "table/ending/EndingScene.h"

#include "engine/BuildScope.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/WorldText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "table/ending/DeadwoodSumLabel.h"
#include "table/ending/EndingAnimation.h"
#include "table/ending/EndingGroup.h"
#include "table/cards/Hand.h"
#include "table/screen/TableSeat.h"
#include "ui/WidgetFactory.h"

namespace qb {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr Color Gold { 0.98f, 0.8f, 0.3f, 1 };
constexpr Color Cream { 0.98f, 0.95f, 0.86f, 1 };
// Above the felt and the piles, below a dragged card.
constexpr int RevealOrder = 60;

Transform* Anchor(const char* name, GameObject* parent, Vector3 position)
{
    auto* anchor = Transform::CreateObject(name, parent);
    anchor->SetLocalPosition(position);
    return anchor;
}

engine::WorldText* Caption(const char* name, GameObject* parent, Vector3 position, const char* text, float size, Color colour)
{
    auto* anchor = Anchor(name, parent, position);
    auto* caption = anchor->Owner()->AddComponent<engine::WorldText>();
    caption->SetText(text);
    caption->SetFontSize(size);
    // The box height follows the font size with 40% to spare: size 1.6 gives 2.24. The width stays
    // 12 whatever the text is.
    caption->SetSize({ 12, size * 1.4f });
    caption->SetColor(colour);
    // 60 + 20 draws captions at 80, well above the outlines at 59.
    caption->SetSortingOrder(RevealOrder + 20);
    return caption;
}

DeadwoodSumLabel* SumLabel(const char* name, GameObject* centre, Vector3 world)
{
    auto* text = Caption(name, centre, world, "0", 1.6f, Gold);
    auto* label = text->Owner()->AddComponent<DeadwoodSumLabel>();
    // The label component sits on the caption's own object and needs this reference to reach the
    // text, which reads "0" until a count is set.
    label->worldTextCount = text;
    return label;
}

engine::SpriteRenderer* Outline(const char* name, GameObject* parent)
{
    auto* outline = Transform::CreateObject(name, parent)->Owner()->AddComponent<engine::SpriteRenderer>();
    outline->SetColor({ 1, 1, 1, 0.22f });
    // One below RevealOrder, so an outline lies behind whatever is drawn at that order.
    outline->SetSortingOrder(RevealOrder - 1);
    return outline;
}

// Serves as a prefab: the function itself is stored in endingGroupPrefab, and each call makes a
// new row under the given parent.
GameObject* BuildRow(GameObject* parent)
{
    auto* row = Transform::CreateObject("Ending Group", parent);
    row->Owner()->AddComponent<EndingGroup>();
    return row->Owner();
}

EndingAnimationControls* BuildControls(GameObject* canvas)
{
    auto* root = engine::RectTransform::CreateObject("Ending Controls", canvas);
    root->Stretch();
    auto* controls = root->Owner()->AddComponent<EndingAnimationControls>();
    auto* shade = WidgetFactory::Backdrop(root->Owner(), { 0, 0, 0, 0.18f });
    // The shade must not take clicks meant for the widgets beneath it.
    shade->SetRaycastTarget(false);
    controls->shades = WidgetFactory::FadeGroup(shade->Owner());
    auto* row = engine::RectTransform::CreateObject("Chat Buttons", root);
    row->Place({ 0.5f, 0 }, { 0, 70 }, { 900, 80 });
    controls->buttonContainer = row->Owner();
    // The shade starts inactive, so showing it takes activating the object as well as fading its
    // group.
    shade->Owner()->SetActive(false);
    return controls;
}

}

EndingAnimation* BuildEndingAnimation(GameObject* worldRoot, const EndingSceneParts& parts)
{
    engine::BuildScope scope;
    auto* root = Transform::CreateObject("Ending Animation", worldRoot);
    auto* reveal = root->Owner()->AddComponent<EndingAnimation>();
    reveal->hand = parts.hand;
    reveal->endingAreaBottom = Anchor("Ending Area Bottom", root->Owner(), { -11.8f, -3.6f, 0 });
    reveal->endingAreaTop = Anchor("Ending Area Top", root->Owner(), { -11.8f, 4.4f, 0 });
    // A child of the bottom anchor, so 22.4 counts from x -11.8 and lands at 10.6 in the root's
    // space.
    reveal->endingAreaDeadwoodRightEdge = Anchor("Deadwood Right Edge", reveal->endingAreaBottom->Owner(), { 22.4f, 0, 0 });
    reveal->endingGroupPrefab = BuildRow;
    reveal->playerDeadwoodOutline = Outline("Player Deadwood Outline", root->Owner());
    reveal->opponentDeadwoodOutline = Outline("Opponent Deadwood Outline", root->Owner());
    auto* centre = Anchor("Labels Centre", root->Owner(), { 0, 0.4f, 0 });
    // Relative to the centre at y 0.4, so -4.0 gives -3.6 and the opponent's 4.0 gives 4.4, the
    // heights of the two area anchors.
    reveal->playerDeadwoodSumLabel = SumLabel("Player Deadwood Sum", centre->Owner(), { 13.2f, -4.0f, 0 });
    reveal->opponentDeadwoodSumLabel = SumLabel("Opponent Deadwood Sum", centre->Owner(), { 13.2f, 4.0f, 0 });
    reveal->deadwoodText = Caption("Deadwood Caption", root->Owner(), { 9.2f, 0.4f, 0 }, "DEADWOOD", 0.7f, Cream)->Owner();
    // The gin and undercut captions share one position and would overlap if both were shown.
    reveal->gin25Text = Caption("Gin Bonus", root->Owner(), { 0, 2.2f, 0 }, "GIN +25", 1.2f, Gold)->Owner();
    reveal->undercut25Text = Caption("Undercut Bonus", root->Owner(), { 0, 2.2f, 0 }, "UNDERCUT +25", 1.2f, Gold)->Owner();
    reveal->playerAvatarWinnerWorldPosition = Anchor("Player Winner Place", root->Owner(), { -9.4f, -1.4f, 0 });
    reveal->opponentAvatarWinnerWorldPosition = Anchor("Opponent Winner Place", root->Owner(), { -9.4f, 6.6f, 0 });
    // The parts are copied unchecked: a member the caller left null arrives as null.
    reveal->avatarPlayer = parts.avatarPlayer;
    reveal->avatarOpponent = parts.avatarOpponent;
    reveal->seatPlayer = parts.seatPlayer;
    reveal->seatOpponent = parts.seatOpponent;
    reveal->handCards = parts.handCards;
    // Without a canvas no controls are built and endingAnimationControls keeps its default.
    if (parts.canvas)
        reveal->endingAnimationControls = BuildControls(parts.canvas);
    return reveal;
}

}
