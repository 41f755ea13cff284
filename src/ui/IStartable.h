#pragma once

#include "engine/Component.h"

namespace qb {

// Base of widgets. Turns the engine's moments into five hooks:
//   Awake     -> WhenAwake
//   Start     -> IsInitialized = true, WhenStarted, WhenAddedToScene
//   OnEnable  -> WhenEnabled, then WhenAddedToScene once started
//   OnDisable -> WhenDisabled
// So WhenAddedToScene runs exactly once per activation, after the widget's references
// are in place: find siblings in WhenAwake, subscribe in WhenEnabled, unsubscribe in
// WhenDisabled, refresh what is shown in WhenAddedToScene.
class IStartable : public engine::Component {
public:
    bool IsInitialized() const { return _isInitialized; }

protected:
    void Awake() override { WhenAwake(); }
    void Start() override
    {
        _isInitialized = true;
        WhenStarted();
        WhenAddedToScene();
    }
    void OnEnable() override
    {
        WhenEnabled();
        if (_isInitialized)
            WhenAddedToScene();
    }
    void OnDisable() override { WhenDisabled(); }

    virtual void WhenAwake() = 0;
    virtual void WhenStarted() = 0;
    virtual void WhenAddedToScene() = 0;
    virtual void WhenEnabled() = 0;
    virtual void WhenDisabled() = 0;

private:
    bool _isInitialized { false };
};

}
