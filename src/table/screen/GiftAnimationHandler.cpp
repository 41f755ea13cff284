/*
 * Plays a gift's flight to the receiver's seat: the event starts a task that instantiates a table
 * gift under this object, moves and scales it, then hands it to the receiving avatar. The task
 * runs on after the event call returns, so it takes the gift by value and checks its objects
 * again, through handles, once the flight is over.
 */
#include "table/screen/GiftAnimationHandler.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "table/screen/Avatar.h"
#include "table/screen/GiftManager.h"
#include "table/screen/TableGift.h"
#include "ui/UiTweens.h"

namespace qb {

namespace {

engine::GameObject* BuildTableGift()
{
    auto* rect = engine::RectTransform::CreateObject("Table Gift");
    rect->SetSizeDelta({ 80, 80 });
    rect->Owner()->AddComponent<engine::Image>()->SetRaycastTarget(false);
    rect->Owner()->AddComponent<TableGift>();
    return rect->Owner();
}

}

void GiftAnimationHandler::RegisterTemplates() { engine::Resources::RegisterTemplate(TableGiftTemplate, BuildTableGift); }

void GiftAnimationHandler::WhenEnabled()
{
    _subscription = GiftManager::OnGiftSent.Subscribe(
        [this](const GiftData& gift, int receiverId, int senderId) { OnGiftSent(gift, receiverId, senderId); });
}

Avatar* GiftAnimationHandler::FindAvatarWithPlId(int playerId) const
{
    // An id found at neither seat also gives the top seat, so the result is null only when
    // avatarTop is unset.
    return avatarBottom && avatarBottom->HasPlId(playerId) ? avatarBottom : avatarTop;
}

void GiftAnimationHandler::OnGiftSent(const GiftData& gift, int receiverId, int senderId)
{
    Avatar* receiver = FindAvatarWithPlId(receiverId);
    if (receiver)
        engine::FireAndForget(ShowGiftAnimation(gift, FindAvatarWithPlId(senderId), receiver), "GiftAnimationHandler");
}

engine::Task<> GiftAnimationHandler::ShowGiftAnimation(GiftData gift, Avatar* sender, Avatar* receiver)
{
    engine::Handle<engine::GameObject> copy(engine::Resources::Instantiate(giftPrefab, Owner()));
    auto* tableGift = copy ? copy->GetComponent<TableGift>() : nullptr;
    if (!tableGift)
        co_return;
    tableGift->Data = std::move(gift);
    auto* rect = engine::RectTransform::Of(copy.Get());
    // A missing sender does not stop the flight; the gift then starts from where it was
    // instantiated.
    if (sender)
        rect->SetPosition(engine::RectTransform::Of(sender->Owner())->Position());
    engine::Handle<Avatar> landing(receiver);
    // The target is worked out once, in local coordinates to suit MoveLocal.
    const engine::Vector3 target = engine::RectTransform::Of(receiver->Owner())->LocalPosition() + receiver->GiftContainerOffset();
    auto growAndShrink = engine::Sequence::Create();
    // Two halves of 0.5 s, up to scale 3 and down to 0.8, so the scaling ends together with the 1
    // s move.
    growAndShrink.Append(UiTweens::Scale(rect, MedianScale, Duration / 2).SetEase(engine::Ease::OutExpo));
    growAndShrink.Append(UiTweens::Scale(rect, FinalScale, Duration / 2).SetEase(engine::Ease::InExpo));
    auto flight = engine::Sequence::Create();
    // Both are inserted at time 0 to run side by side; appended, the scaling would wait for the
    // move to end.
    flight.Insert(0, UiTweens::MoveLocal(rect, target, Duration).SetEase(engine::Ease::OutExpo));
    flight.Insert(0, growAndShrink);
    flight.SetLink(copy.Get());
    co_await flight;
    if (copy && landing)
        landing->GiftAdded(copy->GetComponent<TableGift>());
}

}
