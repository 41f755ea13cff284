#pragma once

#include "engine/Component.h"

namespace engine {
class Text;
}

namespace qb {

enum class NotificationType { Count = 0, Exclamation = 1, New = 2 };

// The small badge on a lobby button: a count that hides itself at 0, or a fixed "!" or "NEW".
class BadgeNotification final : public engine::Component {
public:
    engine::Text* textCount { nullptr };
    NotificationType notificationType { NotificationType::Count };

    int Count() const { return _count; }
    void SetCount(int count);

protected:
    void Start() override;

private:
    int _count { 0 };
};

}
