/*
 * Holds one object's layout settings for layout groups to read. The setters write through
 * SceneChanges::AssignCanvas, as other canvas settings do, so new code should not assign the
 * fields directly.
 */
#pragma once

#include "engine/SceneChanges.h"
#include "engine/Component.h"

namespace engine {

// Overrides what layout groups read for this object. A negative value means "not set",
// leaving the size its graphics or its own layout group report.
class LayoutElement final : public Component {
public:
    bool IgnoreLayout() const { return _ignoreLayout; }
    // Counts only while this component is enabled: LayoutGroup takes the child back into the
    // layout when it is disabled.
    void SetIgnoreLayout(bool value) { SceneChanges::AssignCanvas(_ignoreLayout, value); }
    float MinWidth() const { return _minWidth; }
    float MinHeight() const { return _minHeight; }
    float PreferredWidth() const { return _preferredWidth; }
    float PreferredHeight() const { return _preferredHeight; }
    float FlexibleWidth() const { return _flexibleWidth; }
    float FlexibleHeight() const { return _flexibleHeight; }
    void SetMinWidth(float value) { SceneChanges::AssignCanvas(_minWidth, value); }
    void SetMinHeight(float value) { SceneChanges::AssignCanvas(_minHeight, value); }
    void SetPreferredWidth(float value) { SceneChanges::AssignCanvas(_preferredWidth, value); }
    void SetPreferredHeight(float value) { SceneChanges::AssignCanvas(_preferredHeight, value); }
    void SetFlexibleWidth(float value) { SceneChanges::AssignCanvas(_flexibleWidth, value); }
    void SetFlexibleHeight(float value) { SceneChanges::AssignCanvas(_flexibleHeight, value); }

private:
    bool _ignoreLayout { false };
    // Unset is -1 because 0 is a real size: a minimum of 0 is an override, while -1 leaves the
    // reported one. Each value can be set without the others.
    float _minWidth { -1 };
    float _minHeight { -1 };
    float _preferredWidth { -1 };
    float _preferredHeight { -1 };
    float _flexibleWidth { -1 };
    float _flexibleHeight { -1 };
};

}
