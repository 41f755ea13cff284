#pragma once

#include "engine/Event.h"
#include "engine/Seam.h"
#include "ui/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Button;
class InputField;
class Text;
}

namespace qb {

class PanelAnimation;

// The player's own referral programme as the authorize reply gave it.
struct ReferralProgram {
    std::string Code;
    int64_t MaxReward { 0 };
};

// The programme is read by the progression layer, which owns its record.
class ReferralProgramSource {
public:
    virtual ~ReferralProgramSource() = default;
    // None before the authorize reply or when its record cannot be read.
    virtual std::optional<ReferralProgram> Current() const = 0;
};

namespace detail {
struct NoReferralProgram final : ReferralProgramSource {
    std::optional<ReferralProgram> Current() const override { return std::nullopt; }
};
}

inline engine::Seam<ReferralProgramSource> ReferralProgramSeam { "ReferralProgram", std::make_shared<detail::NoReferralProgram>() };

// The referral popup: the player's code and what the programme can pay, sharing an
// invitation, and claiming somebody else's code.
class ReferralView final : public View {
public:
    static constexpr const char* InvitationLink = "https://quillbrook.invalid/get";

    engine::Button* _btnClose { nullptr };
    engine::Button* _buttonClaim { nullptr };
    engine::Button* _buttonShare { nullptr };
    engine::InputField* _inputClaimCode { nullptr };
    engine::Text* _textReferralCode { nullptr };
    engine::Text* _textMaxWin { nullptr };

    static std::string InvitationText(const std::string& code);

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void Fill();
    void Claim();
    void Share();
    void Close();

    PanelAnimation* _panelAnimation { nullptr };
    engine::SubscriptionSet _listeners;
};

ReferralView* BuildReferralView(engine::GameObject* canvas);

}
