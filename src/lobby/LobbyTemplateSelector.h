/*
 * Declares the card grid for a saloon's game templates and the popup that hosts it. The popup
 * holds the saloon on display, the loading state and the refresh routine, and tells the grid when
 * to clear and refill. Both keep their event subscriptions in a set that is emptied when they are
 * disabled.
 */
#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "lobby/LobbyRecords.h"
#include "ui/IStartable.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}

namespace qb {

// Every template card of the current saloon, all target scores together.
class LobbyTemplateSelector final : public IStartable {
public:
    // Seconds one card takes to grow from nothing to full size.
    float gameTemplateScaleDuration { 0.25f };
    // Seconds between the starts of two neighbouring cards, so the whole entrance lengthens with
    // the number of templates.
    float gameTemplateScaleDelay { 0.1f };

    void FillTemplates();
    void Reset();
    bool IsFillingTemplates() const { return _isFillingTemplates; }

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override;
    void WhenDisabled() override { _subscriptions.Reset(); }

private:
    bool _isFillingTemplates { false };
    engine::SubscriptionSet _subscriptions;
};

// A popup with a saloon's template cards and previous and next saloon buttons.
class LobbyTemplateSelectorPopup final : public IStartable {
public:
    // Seconds between two table list requests, counted from the end of one request call.
    static constexpr double RefreshTableInterval = 3;

    const SaloonRef& CurrentSaloon() const { return _currentSaloon; }
    // Accepts null: the header texts then stay as they were and both arrows are disabled.
    void SetCurrentSaloon(const SaloonRef& saloon);
    bool IsChangingSaloon() const { return _isChangingSaloon; }
    void SetTables();
    void Hide();
    void ChangeSaloon(const SaloonRef& saloon);
    // Stops a running routine first, so at most one runs per popup. The routine holds a plain
    // pointer to the popup, and WhenDisabled stops it.
    void StartRefreshTables();
    void StopRefreshTables();

    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<engine::RectTransform> header;
    engine::Handle<engine::CanvasGroup> headerGroup;
    engine::Handle<engine::Button> buttonClose;
    engine::Handle<engine::Button> buttonNext;
    engine::Handle<engine::Button> buttonPrev;
    engine::Handle<engine::Text> textSaloonName;
    engine::Handle<engine::Text> textSaloonBets;
    engine::Handle<LobbyTemplateSelector> lobbyTemplateSelector;
    engine::Handle<engine::CanvasGroup> saloonLoadingScreen;

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    void RefreshNextPrevButtonStates();
    void UpdateSaloonDetails();
    void ToggleSaloonLoading(bool pending);
    void Animate();

    SaloonRef _currentSaloon;
    // True from the join request until SetTables runs; the arrows are disabled meanwhile.
    bool _isChangingSaloon { false };
    engine::RoutineHandle _refresh;
    engine::SubscriptionSet _subscriptions;
};

}
