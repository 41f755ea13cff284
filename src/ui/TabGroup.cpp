/*
 * Keeps a row of tab buttons and their pages in step with one selected index. A clicked button
 * marks itself and raises its sibling index; the group stores it, updates buttons and pages, then
 * tells its own listeners. Selections made from code take the same last step through
 * SelectionChanged.
 */
#include "ui/TabGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"

namespace qb {

void TabButton::Awake()
{
    if (!_button)
        _button = GetComponent<engine::Button>();
}

void TabButton::OnEnable()
{
    if (!_button)
        return;
    _click = _button->OnClick.Subscribe([this] {
        UpdateState(true);
        OnTabSelected.Raise(static_cast<int>(Owner()->SiblingIndex()));
    });
}

void TabButton::UpdateState(bool selected)
{
    _isSelected = selected;
    if (_text)
        _text->SetColor(selected ? _selectedTextColor : _defaultTextColor);
    if (_tabActive)
        Helpers::SetActive(_tabActive, selected);
}

void TabGroup::WhenEnabled()
{
    for (auto* button : _buttons)
        if (button)
            _tabListeners += button->OnTabSelected.Subscribe([this](int index) { OnTabSelected(index); });
}

// Only a click records the previous index. Clicking tab 2 while on 0 stores 0 as previous;
// clicking 2 again stores 2, so SelectPreviousIndex then has nowhere to go.
void TabGroup::OnTabSelected(int index)
{
    _prevSelectedIndex = _selectedIndex;
    _selectedIndex = index;
    SelectionChanged();
}

void TabGroup::SetSelectedIndex(int index)
{
    if (index == _selectedIndex)
        return;
    _selectedIndex = index;
    SelectionChanged();
}

void TabGroup::SelectPreviousIndex()
{
    if (_prevSelectedIndex == _selectedIndex)
        return;
    _selectedIndex = _prevSelectedIndex;
    SelectionChanged();
}

void TabGroup::SelectionChanged()
{
    // Buttons and pages are switched first, so listeners see the new state.
    UpdateButtons(_selectedIndex);
    OnSelectedTabChanged.Raise(_selectedIndex);
}

void TabGroup::UpdateButtons(int index)
{
    for (size_t k = 0; k < _buttons.size(); ++k)
        if (_buttons[k])
            _buttons[k]->UpdateState(static_cast<int>(k) == index);
    for (size_t k = 0; k < _contents.size(); ++k)
        if (_contents[k])
            _contents[k]->SetActive(static_cast<int>(k) == index);
}

}
