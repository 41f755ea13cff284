#pragma once

#include <concepts>
#include <memory>

namespace engine {

// A weak reference to a game object or component. It reads empty as soon as its
// target is destroyed, so code may keep it across frames and check it before use.
template <class T>
class Handle final {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : _target(target)
    {
        if (target)
            _token = target->AliveToken();
    }
    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

    T* Get() const { return _token.expired() ? nullptr : _target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Handle(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    T* _target { nullptr };
    std::weak_ptr<void> _token;
};

}
