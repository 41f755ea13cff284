#include "table/screen/KnockButtonAligner.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace qb {

void KnockButtonAligner::Start()
{
    if (!_textKnockValue)
        return;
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

}
