#pragma once

#include <cstdint>
#include <utility>

namespace engine {

// Counts the changes to anything a frame shows: transforms, graphics, texts, sprites,
// materials, layout settings, particles, the object tree and the screen. Every setter of
// drawn state marks a change only when the value differs, so code that sets the same
// value each frame costs nothing; the frame loop draws only after a change and otherwise
// neither builds nor compares what a frame would show.
class SceneChanges final {
public:
    static void Mark() { ++_count; }
    static uint64_t Count() { return _count; }

    // Sets a field of drawn state; a change is marked when the value differs.
    template <class T, class U>
    static void Assign(T& field, U&& value)
    {
        if (field == value)
            return;
        field = std::forward<U>(value);
        Mark();
    }

private:
    static inline uint64_t _count { 0 };
};

}
