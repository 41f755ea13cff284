/*
 * Declares the inbox screen, the controller that feeds its list and the row that shows one
 * message. The scroller pulls its data: it asks the controller for a cell count, a size and a cell
 * per index, and the count and size come straight from the controller's own vector and a single
 * shared size. A row holds a copy of its message and speaks to the rest through a static event, so
 * it needs no pointer to the screen. Row and screen both drop their listeners in OnDisable.
 */
#pragma once

#include "engine/Event.h"
#include "engine/ui/ListScroller.h"
#include "progression/InboxMessageData.h"
#include "ui/View.h"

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

// One message row: its title and text, lighter while unread.
class InboxItemCellView final : public engine::ListCellView {
public:
    static constexpr engine::Color ReadColor { 0.8f, 0.8f, 0.8f, 1 };
    // One event shared by all rows. The message is passed by reference, so a handler that needs it
    // later has to copy it.
    static inline engine::Event<const InboxMessageData&> OnSelectInboxItem;

    engine::Text* textTitle { nullptr };
    engine::Text* textMessage { nullptr };
    engine::Image* background { nullptr };
    engine::GameObject* unreadIcon { nullptr };
    engine::GameObject* buttonClaim { nullptr };
    engine::Button* button { nullptr };
    engine::Color _readColor { ReadColor };

    void SetMessage(const InboxMessageData& message);
    const InboxMessageData& Message() const { return _message; }

    static InboxItemCellView* Create(engine::GameObject* container, float height);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _click.Reset(); }

private:
    // Held by value, so the reference from Message() lives as long as the row and does not depend
    // on the controller's vector.
    InboxMessageData _message;
    engine::Subscription _click;
};

// The data source of the inbox list: both kinds of message, unread first, oldest first.
class InboxScrollerController final : public engine::Component, public engine::IListScrollerDelegate {
public:
    static constexpr const char* CellIdentifier = "InboxItem";

    engine::ListScroller* scroller { nullptr };
    float _cellSize { 150 };

    void Fill();
    // The live vector, not a copy: references into its elements must not be kept across a change
    // of the list.
    const std::vector<InboxMessageData>& Shown() const { return _data; }

    int GetNumberOfCells(engine::ListScroller&) override { return static_cast<int>(_data.size()); }
    float GetCellViewSize(engine::ListScroller&, int) override { return _cellSize; }
    engine::ListCellView* GetCellView(engine::ListScroller& list, int dataIndex, int cellIndex) override;

protected:
    void OnDestroy() override;

private:
    std::vector<InboxMessageData> _data;
};

// The inbox screen: messages and announcements, read in an alert when tapped.
class InboxView final : public View {
public:
    static constexpr int AdminTaps = 5;

    engine::Button* buttonBack { nullptr };
    engine::Button* buttonAdmin { nullptr };
    engine::Text* textEmpty { nullptr };
    InboxScrollerController* scrollerController { nullptr };
    engine::CanvasGroup* background { nullptr };
    engine::CanvasGroup* container { nullptr };
    engine::RectTransform* title { nullptr };

    void Initialize() override {}
    void Reopened() override {}

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { _listeners.Reset(); }

private:
    void ShowScreen();
    void Back();
    void AdminTapped();
    void Selected(const InboxMessageData& message);

    int _adminTaps { 0 };
    engine::SubscriptionSet _listeners;
};

InboxView* BuildInboxView(engine::GameObject* canvas);

}
