#pragma once

#include "engine/Component.h"

namespace qb {

// Where a scene carries it: loads every sprite under the "gin" folder when it starts and
// logs their names. It keeps nothing.
class SpriteManager final : public engine::Component {
public:
    static constexpr const char* Folder = "gin";

protected:
    void Start() override;
};

}
