#pragma once

#include "engine/Cancellation.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <array>

namespace qb {

// The login screen's intro: logo and side decorations pop in, the lights fade up with a
// bounce, then the sign-in buttons appear. Played at the first start and at every later enable.
class LoginIntroAnimation final : public engine::Component {
public:
    engine::Event<> OnAnimationComplete;

    engine::Handle<engine::CanvasGroup> _spotLeft;
    engine::Handle<engine::CanvasGroup> _spotCenter;
    engine::Handle<engine::CanvasGroup> _spotRight;
    engine::Handle<engine::CanvasGroup> _bottomLight;
    engine::Handle<engine::RectTransform> _leftDeco;
    engine::Handle<engine::RectTransform> _rightDeco;
    engine::Handle<engine::RectTransform> _logo;
    engine::Handle<engine::CanvasGroup> _buttonsContainer;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Play();
    void ResetElements();
    void KillTweens();
    std::array<engine::CanvasGroup*, 5> Groups() const
    {
        return { _spotLeft.Get(), _spotCenter.Get(), _spotRight.Get(), _bottomLight.Get(), _buttonsContainer.Get() };
    }
    std::array<engine::RectTransform*, 3> Scaled() const { return { _logo.Get(), _leftDeco.Get(), _rightDeco.Get() }; }
    engine::Task<> IntroAnimation(engine::CancellationToken token);

    bool _started { false };
    engine::CancellationTokenSource _playing;
};

}
