#pragma once

#include "engine/Handle.h"
#include "table/screen/TableSeat.h"

#include <string>

namespace engine {
class CanvasGroup;
class Image;
class Text;
}

namespace qb {

// A plain seat: the player's name, points against the target, a light while the seat is
// to move and a shade while it waits. The table page's builder puts one on each side
// until the seat avatars take their place.
class SeatPlate final : public TableSeat {
public:
    static constexpr float DimAlpha = 0.55f;
    static constexpr float DimDuration = 0.3f;

    engine::Handle<engine::Text> textName;
    engine::Handle<engine::Text> textScore;
    engine::Handle<engine::Image> turnLight;
    engine::Handle<engine::CanvasGroup> shade;

    void Reset() override;
    void SetPlayer(const Player& player) override;
    int32_t PlayerId() const override { return _playerId; }
    void UpdateScore(int32_t points) override;
    void UpdateTargetScore(int32_t targetScore) override;
    void AddPoints(int32_t value) override { UpdateScore(_points + value); }
    engine::Vector3 PointOffset() const override;
    void Inactive(bool dim) override;
    void Active() override;

protected:
    void WhenAwake() override {}
    void WhenStarted() override {}
    void WhenAddedToScene() override {}
    void WhenEnabled() override {}
    void WhenDisabled() override {}

private:
    void WriteScore();
    void SetShade(float alpha, bool fade);

    int32_t _playerId { 0 };
    int32_t _points { 0 };
    int32_t _targetScore { 0 };
};

}
