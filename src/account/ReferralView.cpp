/*
 * Runs the referral popup: it shows the player's code and top reward, shares an invitation and
 * sends in a code typed by the player. The programme is read from its seam whenever it is needed,
 * so nothing is cached here, and a missing programme shows as zero and an empty code. Button
 * handlers live from OnEnable to OnDisable, and the first fill waits for Start. BuildReferralView
 * makes the widgets and hands them to the view by pointer.
 */
#include "account/ReferralView.h"

#include "account/AccountLook.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "net/UserServices.h"
#include "platform/ShareSheet.h"
#include "ui/PanelAnimation.h"
#include "ui/ViewManager.h"
#include "ui/WidgetFactory.h"

namespace qb {

namespace {

ViewManager* Views() { return ViewManager::Instance(); }

}

std::string ReferralView::InvitationText(const std::string& code)
{
    return "Play Quillbrook with me! Download the app and enter my code: " + code + " to enjoy FREE rewards!";
}

void ReferralView::Awake() { _panelAnimation = GetComponent<PanelAnimation>(); }

void ReferralView::Start()
{
    // On the first opening OnEnable comes before Start and skips the fill; setting the flag lets
    // later openings fill from OnEnable.
    SetIsStarted(true);
    Fill();
}

void ReferralView::OnEnable()
{
    // A button that was not wired is skipped; the other subscriptions are kept in _listeners, so
    // OnDisable can drop them together.
    auto on = [this](engine::Button* button, std::function<void()> action) {
        if (button)
            _listeners += button->OnClick.Subscribe(std::move(action));
    };
    on(_btnClose, [this] { Close(); });
    on(_buttonClaim, [this] { Claim(); });
    on(_buttonShare, [this] { Share(); });
    if (IsStarted())
        Fill();
}

void ReferralView::Fill()
{
    const auto program = ReferralProgramSeam->Current();
    if (_textMaxWin)
        _textMaxWin->SetText(Helpers::ToCurrency(program ? program->MaxReward : 0));
    if (_textReferralCode)
        _textReferralCode->SetText(program ? program->Code : "");
}

void ReferralView::Claim()
{
    // Trimming first makes a field of blanks count as empty, and " AB12 " goes out as "AB12".
    const std::string code = TrimmedText(_inputClaimCode ? _inputClaimCode->GetText() : "");
    if (code.empty()) {
        if (auto* views = Views())
            views->Alert("Invalid Code", "Please check the referral code you've entered.", "OK");
        return;
    }
    UserServices::ClaimReferralCode(code);
}

void ReferralView::Share()
{
    const auto program = ReferralProgramSeam->Current();
    // The callback captures nothing of the view and looks the view manager up again, so it can run
    // after the popup is gone. Results other than Shared end silently.
    platform::ShareSheet::Current().Share(InvitationText(program ? program->Code : ""), InvitationLink, [](platform::ShareResult result) {
        if (result != platform::ShareResult::Shared)
            return;
        if (auto* views = Views())
            views->Toast("Your referral code was sent successfully!");
    });
}

void ReferralView::Close()
{
    // The handle is a parameter rather than a capture because parameters are copied into the
    // coroutine's frame, while the lambda object itself dies at the end of this statement.
    engine::FireAndForget([](engine::Handle<ReferralView> self) -> engine::Task<> {
        if (self && self->_panelAnimation)
            co_await self->_panelAnimation->Hide();
        // Checked again because the view may have been destroyed while the animation ran.
        if (self)
            self->Hide();
    }(engine::Handle<ReferralView>(this)));
}

namespace {

using engine::TextAnchor;
using engine::Vector2;
using W = WidgetFactory;
using namespace look;


}

ReferralView* BuildReferralView(engine::GameObject* canvas)
{
    auto* root = W::ScreenRoot("Referral", canvas)->Owner();
    auto* backdrop = W::Backdrop(root);
    auto* panel = W::Panel("Referral Panel", root, Centre, { 0, 0 }, { 1100, 800 });
    W::Label("Title", panel->Owner(), Top, { 0, -60 }, { 900, 70 }, "Invite friends", 50);
    auto* view = root->AddComponent<ReferralView>();
    view->SetKey(ViewKey::Referral);
    auto* prize = W::Panel("Prize", panel->Owner(), Top, { 0, -170 }, { 900, 110 }, Felt);
    W::Label("Prize Caption", prize->Owner(), { 0, 0.5f }, { 230, 0 }, { 420, 80 }, "Earn up to", 34, TextAnchor::MiddleLeft, Cream);
    // Left empty here; Fill writes the amount.
    view->_textMaxWin = W::Label("Max Win", prize->Owner(), { 1, 0.5f }, { -230, 0 }, { 420, 80 }, "", 48, TextAnchor::MiddleRight, Gold);
    W::Label("Code Caption", panel->Owner(), Top, { 0, -270 }, { 900, 44 }, "Your code", 30, TextAnchor::MiddleCenter, Faint);
    auto* code = W::Panel("Code", panel->Owner(), Top, { -120, -340 }, { 460, 90 }, engine::Color::White());
    view->_textReferralCode = W::Label("Referral Code", code->Owner(), Centre, { 0, 0 }, { 440, 80 }, "", 46);
    view->_buttonShare = W::LabelledButton("Share Code", panel->Owner(), Top, { 270, -340 }, { 280, 90 }, "Share", W::Palette::Accept);
    W::Label("Claim Caption", panel->Owner(), Top, { 0, -470 }, { 900, 44 }, "Got a friend's code?", 30, TextAnchor::MiddleCenter, Faint);
    // The claim row repeats the horizontal offsets and sizes of the code row above it, so the two
    // boxes and their buttons line up.
    auto* box = W::Panel("Claim Code", panel->Owner(), Top, { -120, -545 }, { 460, 90 }, engine::Color::White());
    view->_inputClaimCode = box->Owner()->AddComponent<engine::InputField>();
    view->_inputClaimCode->SetTextComponent(W::Label("Text", box->Owner(), Centre, { 0, 0 }, { 420, 80 }, "", 36, TextAnchor::MiddleLeft));
    view->_inputClaimCode->SetPlaceholder(
        W::Label("Hint", box->Owner(), Centre, { 0, 0 }, { 420, 80 }, "Enter a code", 36, TextAnchor::MiddleLeft, { 0.55f, 0.55f, 0.6f, 1 }));
    view->_buttonClaim = W::LabelledButton("Claim", panel->Owner(), Top, { 270, -545 }, { 280, 90 }, "Claim", W::Palette::Neutral);
    W::Label("Rules", panel->Owner(), { 0.5f, 0 }, { 0, 80 }, { 960, 70 },
        "Each friend who joins with your code and plays a few games earns you chips.", 26, TextAnchor::MiddleCenter, Faint);
    view->_btnClose = W::LabelledButton("Close Referral", panel->Owner(), { 1, 1 }, { -55, -55 }, { 76, 76 }, "X", W::Palette::Decline);
    // Close awaits this component's Hide before it hides the view.
    auto* animation = root->AddComponent<PanelAnimation>();
    animation->_modal = W::FadeGroup(backdrop->Owner());
    animation->_content = panel;
    return view;
}

}
