#pragma once

#include <cstdint>
#include <utility>

namespace engine {

// Counts the changes to anything a frame shows: transforms, graphics, texts, sprites,
// materials, layout settings, particles, the object tree and the screen. Every setter of
// drawn state marks a change only when the value differs, so code that sets the same
// value each frame costs nothing; the frame loop draws only after a change and otherwise
// neither builds nor compares what a frame would show.
//
// Changes that only the canvases can show (rect transforms, graphics, groups, masks,
// layout settings, canvas particles) are counted apart as well: world objects never read
// them, so a frame after such changes alone keeps the world's part of the last one.
class SceneChanges final {
public:
    static void Mark()
    {
        ++_count;
        ++_worldCount;
    }
    static void MarkCanvas() { ++_count; }
    static uint64_t Count() { return _count; }
    // The changes that may concern the world: all but those only canvases show.
    static uint64_t WorldCount() { return _worldCount; }

    // Sets a field of drawn state; a change is marked when the value differs.
    template <class T, class U>
    static void Assign(T& field, U&& value)
    {
        if (field == value)
            return;
        field = std::forward<U>(value);
        Mark();
    }

    // As Assign, for state only canvases show.
    template <class T, class U>
    static void AssignCanvas(T& field, U&& value)
    {
        if (field == value)
            return;
        field = std::forward<U>(value);
        MarkCanvas();
    }

private:
    static inline uint64_t _count { 0 };
    static inline uint64_t _worldCount { 0 };
};

}
