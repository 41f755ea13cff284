#pragma once

#include "engine/Event.h"
#include "engine/Math.h"
#include "ui/IStartable.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}

namespace qb {

// One tab of a tab bar. Its index is its object's place among its siblings, which the
// scene keeps equal to its place in the group's lists.
class TabButton final : public engine::Component {
public:
    // Scene settings; _button defaults to the button on the same object.
    engine::Button* _button { nullptr };
    engine::Image* _tabActive { nullptr };
    engine::Text* _text { nullptr };
    bool _isSelected { false };
    engine::Color _selectedTextColor { 1, 1, 1, 1 };
    engine::Color _defaultTextColor { 0.75f, 0.75f, 0.78f, 1 };

    engine::Event<int> OnTabSelected;

    void UpdateState(bool selected);
    bool IsSelected() const { return _isSelected; }

protected:
    void Awake() override;
    void Start() override { UpdateState(_isSelected); }
    void OnEnable() override;
    void OnDisable() override { _click.Reset(); }

private:
    engine::Subscription _click;
};

// A tab bar: one selected tab, whose page alone is shown.
class TabGroup final : public IStartable {
public:
    // Scene settings: one page per tab, in the same order.
    std::vector<TabButton*> _buttons;
    std::vector<engine::GameObject*> _contents;

    engine::Event<int> OnSelectedTabChanged;

    int SelectedIndex() const { return _selectedIndex; }
    // Does nothing for the index already selected; leaves the previous index as it was.
    void SetSelectedIndex(int index);
    int PreviousSelectedIndex() const { return _prevSelectedIndex; }
    // Goes back to the tab selected before the last click, when that is another tab.
    void SelectPreviousIndex();
    void UpdateButtons(int index);

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override { UpdateButtons(_selectedIndex); }
    void WhenEnabled() override;
    void WhenDisabled() override { _tabListeners.Reset(); }

private:
    void OnTabSelected(int index);
    void SelectionChanged();

    int _selectedIndex { 0 };
    int _prevSelectedIndex { 0 };
    engine::SubscriptionSet _tabListeners;
};

}
