#pragma once

#include "engine/Debug.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Handle to one listener of an Event. Move-only; the listener is removed when the
// handle is reset or destroyed, so a widget that keeps its handles as members
// can never be called after it is gone.
class Subscription final {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> remove) : _remove(std::move(remove)) {}
    Subscription(Subscription&& other) noexcept : _remove(std::exchange(other._remove, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            Reset();
            _remove = std::exchange(other._remove, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset()
    {
        if (auto remove = std::exchange(_remove, nullptr))
            remove();
    }
    bool Active() const { return _remove != nullptr; }

private:
    std::function<void()> _remove;
};

// Keeps several subscriptions alive together; reset in one call when a widget is disabled.
class SubscriptionSet final {
public:
    void Add(Subscription subscription) { _items.push_back(std::move(subscription)); }
    SubscriptionSet& operator+=(Subscription subscription)
    {
        Add(std::move(subscription));
        return *this;
    }
    void Reset() { _items.clear(); }
    size_t Size() const { return _items.size(); }

private:
    std::vector<Subscription> _items;
};

// A multicast event. Listeners added during a raise are not called by that raise;
// listeners removed during a raise are not called after their removal. A listener
// that throws is logged and the raise goes on.
template <typename... Args>
class Event final {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler)
    {
        auto entry = std::make_shared<Entry>(Entry { std::move(handler), true });
        _state->entries.push_back(entry);
        std::weak_ptr<State> weakState = _state;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([weakState, weakEntry] {
            auto state = weakState.lock();
            auto target = weakEntry.lock();
            if (!state || !target)
                return;
            target->alive = false;
            std::erase(state->entries, target);
        });
    }

    void Raise(Args... args) const
    {
        auto snapshot = _state->entries;
        for (const auto& entry : snapshot) {
            if (!entry->alive)
                continue;
            try {
                entry->handler(args...);
            } catch (const std::exception& error) {
                Debug::LogException(error, "Exception in event listener");
            }
        }
    }

    void operator()(Args... args) const { Raise(args...); }

    size_t ListenerCount() const { return _state->entries.size(); }

    // Drops every listener; for tests that share static events.
    void Clear()
    {
        for (auto& entry : _state->entries)
            entry->alive = false;
        _state->entries.clear();
    }

private:
    struct Entry {
        Handler handler;
        bool alive;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> _state { std::make_shared<State>() };
};

}
