#pragma once

#include "net/GiftMessages.h"
#include "ui/IStartable.h"

#include <optional>

namespace engine {
class Image;
}

namespace qb {

// A gift on the table: it flies from the sender's seat to the receiver's and then stays
// on show there until the next gift replaces it.
class TableGift final : public IStartable {
public:
    std::optional<GiftData> Data;

protected:
    void WhenAwake() override;
    void WhenStarted() override;
    void WhenAddedToScene() override {}
    void WhenEnabled() override {}
    void WhenDisabled() override {}

private:
    engine::Image* _image { nullptr };
};

}
