#pragma once

#include "engine/Cancellation.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Tween.h"

#include <cstdint>

namespace engine {
class GameObject;
class Text;
class WorldText;
}

namespace qb {

// A number that counts to a value over a duration: the deadwood totals of the reveal
// (world text above each deadwood row) and the point counters of the post-game panel
// (canvas text). It writes to whichever of its two texts it has.
class DeadwoodSumLabel final : public engine::Component {
public:
    engine::Handle<engine::Text> textCount;
    engine::Handle<engine::WorldText> worldTextCount;
    engine::Handle<engine::GameObject> imageTitle;
    bool showTitle { false };

    // Shows the value at once and makes it the base of the next count.
    void SetCount(int64_t value);
    // Counts from the base to the value; the base itself stays, so the next count starts
    // from it again unless SetCount moved it. The count is killed when the token is.
    engine::Tween SetCountAsync(int value, float duration, const engine::CancellationToken& token);
    void SetActive(bool active);
    void SetShowTitle(bool show);
    void Validate();

    int64_t CurrentCount() const { return _currentCount; }
    int TargetCount() const { return _targetCount; }
    const std::string& ShownText() const { return _shown; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Write(const std::string& text);

    int64_t _currentCount { 0 };
    int _targetCount { 0 };
    std::string _shown;
    engine::Tween _count;
};

}
