#pragma once

#include "engine/Component.h"

namespace engine {

// The root of a UI tree. SortingOrder decides which canvas draws over which.
class Canvas : public Component {
public:
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

private:
    int _sortingOrder { 0 };
};

}
