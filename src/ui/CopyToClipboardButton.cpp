/*
 * A click reaches OnClickCopy through a subscription that lives only while the component is
 * enabled. It copies the source text, then plays the confirmation label from its start. A missing
 * source text logs an error and plays nothing; a missing label still lets the copy go through.
 */
#include "ui/CopyToClipboardButton.h"

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/MobileDeviceHelper.h"
#include "ui/UiTweens.h"

namespace qb {

void CopyToClipboardButton::WhenAwake() { _button = GetComponent<engine::Button>(); }

void CopyToClipboardButton::WhenStarted()
{
    if (textCopied)
        textCopied->SetAlpha(0);
}

void CopyToClipboardButton::WhenEnabled()
{
    // The lambda holds a bare this, so the subscription has to be dropped on disable.
    if (_button)
        _clickSubscription = _button->OnClick.Subscribe([this] { OnClickCopy(); });
}

void CopyToClipboardButton::OnClickCopy()
{
    if (!textToCopy) {
        engine::Debug::LogError("Text is not defined!");
        return;
    }
    TextExtensions::CopyToClipboard(textToCopy->GetText());
    PlayCopiedAnimation();
}

void CopyToClipboardButton::PlayCopiedAnimation()
{
    if (!textCopied)
        return;
    auto* label = engine::RectTransform::Of(textCopied->Owner());
    // A second click may come mid-animation: the old sequence goes first, or both would write the
    // label's alpha, place and scale.
    _copiedSequence.Kill();
    UiTweens::Stop(textCopied);
    UiTweens::Stop(label);
    textCopied->SetAlpha(0);
    label->SetLocalPosition({ 0, 0, 0 });
    label->SetLocalScale({ 0, 0, 0 });
    _copiedSequence = engine::Sequence::Create();
    // Fade, rise and growth share 0 to 0.5 s. The fade-out is inserted at 1 s with a 0.5 s delay,
    // so it runs from 1.5 to 2 s.
    _copiedSequence.Insert(0, UiTweens::Fade(textCopied, 1, 0.5f).SetEase(engine::Ease::OutQuad))
        .Insert(0, UiTweens::MoveLocal(label, CopyMovePosition, 0.5f).SetEase(engine::Ease::OutQuad))
        .Insert(0, UiTweens::Scale(label, 1, 0.5f).SetEase(engine::Ease::OutBack))
        .Insert(1, UiTweens::Fade(textCopied, 0, 0.5f).SetDelay(0.5f));
}

}
