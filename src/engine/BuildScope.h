#pragma once

#include <cstddef>

namespace engine {

// While a BuildScope lives, objects and components made under it are not awoken or
// enabled; when the outermost scope ends they all are, parents before children. So a
// component's Awake finds the sibling components and children its builder added after
// it, as when a whole template is instantiated at once. Scene builders and templates run
// inside one. A scope lives within one frame: never step the frame loop inside it.
class BuildScope final {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    size_t _start { 0 };
    bool _wasDeferring { false };
};

// Suspends an enclosing BuildScope: what is made under it is awoken at once, as a
// manager created on first use must be.
class ImmediateActivation final {
public:
    ImmediateActivation();
    ~ImmediateActivation();
    ImmediateActivation(const ImmediateActivation&) = delete;
    ImmediateActivation& operator=(const ImmediateActivation&) = delete;

private:
    bool _wasDeferring { false };
};

}
