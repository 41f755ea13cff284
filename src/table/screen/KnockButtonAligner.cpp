/*
 * Shifts the knock value's text while its button is held and puts it back on release, once for
 * interface text and once for world text, by moving between two positions stored at the start.
 */
#include "table/screen/KnockButtonAligner.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/WorldText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qb {

void KnockButtonAligner::Start()
{
    if (!_textKnockValue)
        return;
    // Both positions are absolute, so repeated presses cannot add up: with an offset of -6, text
    // at y = 10 goes to 4 and back to 10.
    _defaultPosition = engine::RectTransform::Of(_textKnockValue->Owner())->AnchoredPosition();
    _pressedPosition = { _defaultPosition.x, _defaultPosition.y + _pressedYOffset };
}

void KnockButtonAligner::OnPointerDown(engine::PointerEventData&) { MoveText(_pressedPosition); }

void KnockButtonAligner::OnPointerUp(engine::PointerEventData&) { MoveText(_defaultPosition); }

void KnockButtonAligner::MoveText(engine::Vector2 position)
{
    if (_textKnockValue)
        engine::RectTransform::Of(_textKnockValue->Owner())->SetAnchoredPosition(position);
}

void KnockButtonAligner3D::WhenStarted()
{
    if (!_textKnockValue)
        return;
    _defaultPosition = engine::Transform::Of(_textKnockValue->Owner())->LocalPosition();
    // Only y changes; z is kept so the text stays at its depth.
    _pressedPosition = { _defaultPosition.x, _defaultPosition.y + _pressedYOffset, _defaultPosition.z };
}

void KnockButtonAligner3D::OnPointerDown(engine::PointerEventData&) { MoveText(_pressedPosition); }

void KnockButtonAligner3D::OnPointerUp(engine::PointerEventData&) { MoveText(_defaultPosition); }

void KnockButtonAligner3D::MoveText(engine::Vector3 position)
{
    if (_textKnockValue)
        engine::Transform::Of(_textKnockValue->Owner())->SetLocalPosition(position);
}

}
