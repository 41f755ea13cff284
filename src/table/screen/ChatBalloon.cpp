/*
 * Show brings the balloon's object up from zero scale, then chains a delayed shrink that ends in
 * Hide. Both methods first stop the tweens on that rectangle, so the shrink of an earlier line
 * cannot cut a newer one short.
 */
#include "table/screen/ChatBalloon.h"

#include "engine/GameObject.h"
#include "engine/Sequence.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/SoundManager.h"
#include "ui/UiTweens.h"

namespace qb {

void ChatBalloon::Show(const std::string& message, bool isStationary)
{
    if (auto* sound = SoundManager::Instance())
        sound->PlaySound(SoundKey::Pop, 1);
    Owner()->SetActive(true);
    if (_textMessage)
        _textMessage->SetText(message);
    auto* rect = engine::RectTransform::Of(Owner());
    UiTweens::Stop(rect);
    rect->SetLocalScale({ 0, 0, 0 });
    auto pop = UiTweens::Scale(rect, 1, PopSeconds).SetEase(engine::Ease::OutBack);
    // A stationary balloon gets no shrink, so it stays up until Hide or another Show.
    if (isStationary)
        return;
    pop.OnComplete([this, rect] {
        UiTweens::Scale(rect, 0, ShrinkSeconds).SetDelay(HoldSeconds).SetEase(engine::Ease::InQuad).OnComplete([this] { Hide(); });
    });
}

void ChatBalloon::Hide()
{
    auto* rect = engine::RectTransform::Of(Owner());
    UiTweens::Stop(rect);
    rect->SetLocalScale({ 0, 0, 0 });
    Owner()->SetActive(false);
}

}
