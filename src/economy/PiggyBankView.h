#pragma once

#include "engine/Event.h"
#include "engine/Task.h"
#include "ui/View.h"

#include <cstdint>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}

namespace qb {

class IncreasingText;
class InformativePopup;
class PanelAnimation;
class ProgressBar;

// The piggy bank: its deposit filling the piggy, the minimum that makes it breakable, the
// capacity, and the break button that asks the server and then buys it through the shop.
class PiggyBankView final : public View {
public:
    float _piggyFillDelay { 0.5f };
    // Height of the minimum marker for a minimum equal to the capacity: the piggy's height.
    float minimumDepositMaxY { 300 };

    engine::Button* _buttonPurchase { nullptr };
    engine::Button* _buttonClose { nullptr };
    engine::Button* buttonInformative { nullptr };
    InformativePopup* informativePopup { nullptr };
    engine::Image* _fullPiggy { nullptr };
    IncreasingText* _textCurrentDeposit { nullptr };
    engine::Text* _textBtnPurchase { nullptr };
    engine::GameObject* _notEnoughChipsGroup { nullptr };
    engine::Text* _textRequiredChips { nullptr };
    engine::RectTransform* minimumLine { nullptr };
    engine::RectTransform* maxedOutLabel { nullptr };
    engine::Text* textMoreChips { nullptr };
    engine::GameObject* offBanner { nullptr };
    engine::Text* textMinDepositValue { nullptr };
    engine::Text* textMaxDeposit { nullptr };
    ProgressBar* progressBar { nullptr };
    engine::GameObject* textUpgradePiggy { nullptr };

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void Fill();
    engine::Task<> FillPiggy(float ratio, bool full);
    void PiggyBroken(int result);

    PanelAnimation* _panelAnimation { nullptr };
    engine::SubscriptionSet _listeners;
};

// The broken piggy: five taps crack it, then the chips won are shown.
class PiggyBrokenView final : public View {
public:
    int _numSteps { 5 };
    float _initialPiggyScale { 1.1f };

    engine::RectTransform* piggy { nullptr };
    engine::Button* button { nullptr };
    engine::Image* crack { nullptr };
    engine::CanvasGroup* modal { nullptr };

    int64_t WonAmount { 0 };
    int CurrentStep() const { return _currentStep; }

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void Open();
    engine::Task<> Tap();
    engine::Task<> Ending();

    int _currentStep { 0 };
    bool _ending { false };
    engine::SubscriptionSet _listeners;
};

PiggyBankView* BuildPiggyBankView(engine::GameObject* canvas);
PiggyBrokenView* BuildPiggyBrokenView(engine::GameObject* canvas);

}
