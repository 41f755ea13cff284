#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "ui/ViewKey.h"
#include "ui/ViewLayer.h"

#include <any>

namespace qb {

// Base of every screen. The navigator registers a screen (SetLayer, Initialize, Hide),
// opens it with Show or, when it is already visible, Reopened, and stores the opening's
// argument in Extras first.
class View : public engine::Component {
public:
    // Raised by every Hide with the key of the screen hidden.
    static inline engine::Event<ViewKey> OnViewHidden;

    ViewKey Key() const { return _key; }
    // The key the scene gives this screen's object; set while the scene is built.
    void SetKey(ViewKey key) { _key = key; }
    ViewLayer LayerId() const { return _layerId; }

    // Set by the screen at its start moment; its enable step refills only once started.
    bool IsStarted() const { return _isStarted; }
    void SetIsStarted(bool started) { _isStarted = started; }

    const std::any& Extras() const { return _extras; }
    void SetExtras(std::any extras) { _extras = std::move(extras); }

    virtual void Initialize() = 0;
    // Deactivates the screen's object, then raises OnViewHidden, also when already hidden.
    virtual void Hide();
    virtual void Show();
    // Takes the layer from the nearest canvas of the object or its ancestors: sorting
    // order 0 is PAGE, 1 is POPUP, any other order leaves LayerId as it was. Returns false,
    // with a logged error, when there is no canvas.
    virtual bool SetLayer();
    virtual void Reopened() = 0;

private:
    ViewKey _key { ViewKey::Unassigned };
    ViewLayer _layerId { ViewLayer::PAGE };
    bool _isStarted { false };
    std::any _extras;
};

}
