/*
 * Declares the parts of the point-gap view: segment, divider, the bar that builds both, the
 * multiplier badge and the help popup. The bar gets its parts from Builder functions and looks for
 * PointGapMultiplier and PointGapDivider on the objects they return. Segments and dividers are
 * made anew for each modifier, while badge and popup are kept and switched on and off.
 */
#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Task.h"
#include "engine/Tween.h"
#include "table/model/PointGapModifier.h"
#include "table/screen/PointGapHelp.h"
#include "ui/IStartable.h"

#include <functional>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}

namespace qb {

class ProgressBar;

// One segment of the point-gap bar: its multiplier, yellow when it is the one in force.
class PointGapMultiplier final : public IStartable {
public:
    // The yellow and gray pairs are alternatives: Redraw shows one pair and hides the other.
    engine::Handle<engine::Image> iconYellow;
    engine::Handle<engine::Image> iconGray;
    engine::Handle<engine::Text> textMultiplierYellow;
    engine::Handle<engine::Text> textMultiplierGray;

    void SetMultiplier(int multiplier);
    void SetSelected(bool selected);
    int Multiplier() const { return _multiplier; }
    bool IsSelected() const { return _isSelected; }

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    // Drawn on joining the scene, so a segment not yet set reads 1x in gray.
    void WhenAddedToScene() override { Redraw(); }
    void WhenEnabled() override {}
    void WhenDisabled() override {}

private:
    void Redraw();

    int _multiplier { 1 };
    bool _isSelected { false };
};

// The label under one threshold of the bar.
class PointGapDivider final : public engine::Component {
public:
    engine::Handle<engine::Text> textValue;

    void UpdateValue(int threshold);
};

// The score-gap table drawn as a bar from 0 to 100 points: a segment per multiplier, a
// divider under each threshold and a marker sliding to the gap.
class PointGapDisplayer final : public engine::Component {
public:
    using Builder = std::function<engine::GameObject*(engine::GameObject* parent)>;
    // Points at the right end of the bar; a larger gap is drawn as this value.
    static constexpr int FullScale = 100;
    static constexpr float MarkerSeconds = 0.5f;

    // Scales points to layout units: 600 over a FullScale of 100 gives 6 units per point.
    int progressBarWidth { 600 };
    engine::Handle<ProgressBar> progressBar;
    engine::Handle<engine::RectTransform> currentPointGapTransform;
    engine::Handle<engine::Text> textCurrentPointGap;
    engine::Handle<engine::GameObject> dividerContainer;
    engine::Handle<engine::GameObject> multiplierContainer;
    // If a builder or its container is unset, that kind of part is left out and the rest is still
    // drawn.
    Builder pointGapDividerPrefab;
    Builder multiplierPrefab;

    void ResetPointGap();
    // The modifier's lists are copied before the marker starts to move, and the task ends when the
    // marker arrives.
    engine::Task<> AnimatePointGapModifier(const PointGapModifier& modifier, int gap, int multiplierInForce);
    engine::Task<> SetPointGap(int gap);

    const std::vector<int>& Multipliers() const { return _multipliers; }
    const std::vector<int>& Dividers() const { return _dividers; }

protected:
    // The tween moves another object's rectangle, so it is stopped along with the bar.
    void OnDestroy() override { _marker.Kill(); }

private:
    void PlaceDividers(int multiplierInForce);
    void AddDivider(int threshold);
    void AddSegment(int width, int multiplier, int multiplierInForce);
    int MultiplierAt(size_t index) const;

    // Starts with the 1x below the first threshold, so index i belongs to the stretch that ends at
    // _dividers[i].
    std::vector<int> _multipliers;
    // Thresholds in points, ascending, since a segment's width is the difference from the
    // threshold before it.
    std::vector<int> _dividers;
    engine::Tween _marker;
};

// The big multiplier badge played once after the bar when the stake is multiplied.
class PointGapModalAnimation final : public IStartable {
public:
    engine::Handle<engine::Text> textPointGapMultiplier;
    engine::Handle<engine::RectTransform> multiplierGroup;
    // Larger than the final scale of 1, so the badge shrinks into place.
    engine::Vector3 initialScale { 2, 2, 2 };

    engine::Task<> Animate(int multiplier);
    void Reset();
    void UpdateMultiplier(int value);
    int Multiplier() const { return _multiplier; }

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override {}
    void WhenDisabled() override {}

private:
    // Looked up on the badge's own object in WhenAwake; without one the fades are skipped.
    engine::Handle<engine::CanvasGroup> _group;
    int _multiplier { 1 };
};

// The table header's help popup: the bar for the running game's gap.
class PointGapPopup final : public PointGapHelp {
public:
    static constexpr float FadeInSeconds = 0.5f;
    static constexpr float FadeOutSeconds = 0.25f;

    engine::Handle<engine::Button> buttonClose;
    engine::Handle<PointGapDisplayer> pointGapDisplayer;

    void Show() override;
    void OnClickClose();

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override;
    void WhenEnabled() override;
    void WhenDisabled() override { _close.Reset(); }

private:
    void Reset();
    static engine::Task<> FadeIn(engine::Handle<PointGapPopup> self);
    static engine::Task<> FadeOut(engine::Handle<PointGapPopup> self);

    engine::Handle<engine::CanvasGroup> _group;
    // Taken in WhenEnabled and dropped in WhenDisabled, so a disabled popup hears no clicks.
    engine::Subscription _close;
};

}
