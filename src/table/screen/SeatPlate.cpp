/*
 * Shows one player's name, score and turn state on a plain seat. The setters store their value and
 * rewrite the score text from the stored fields, so they may come in any order; player id 0 stands
 * for an empty seat and keeps the score blank.
 */
#include "table/screen/SeatPlate.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Helpers.h"
#include "table/model/Player.h"
#include "ui/UiTweens.h"

namespace qb {

// The target score is kept, so the next player is shown against the same one. The shade is cleared
// without a fade.
void SeatPlate::Reset()
{
    _playerId = 0;
    _points = 0;
    if (textName)
        textName->SetText("");
    if (textScore)
        textScore->SetText("");
    Inactive(false);
}

void SeatPlate::SetPlayer(const Player& player)
{
    _playerId = player.Id;
    if (textName)
        textName->SetText(player.Name);
    WriteScore();
}

void SeatPlate::UpdateScore(int32_t points)
{
    _points = points;
    WriteScore();
}

void SeatPlate::UpdateTargetScore(int32_t targetScore)
{
    _targetScore = targetScore;
    WriteScore();
}

engine::Vector3 SeatPlate::PointOffset() const
{
    auto* score = textScore ? engine::RectTransform::Of(textScore->Owner()) : nullptr;
    return score ? score->LocalPosition() : engine::Vector3 {};
}

void SeatPlate::WriteScore()
{
    if (!textScore)
        return;
    if (_playerId == 0)
        textScore->SetText("");
    else
        textScore->SetText(std::to_string(_points) + " / " + std::to_string(_targetScore));
}

void SeatPlate::Inactive(bool dim)
{
    Helpers::SetActive(turnLight.Get(), false);
    SetShade(dim ? DimAlpha : 0, dim);
}

void SeatPlate::Active()
{
    Helpers::SetActive(turnLight.Get(), true);
    SetShade(0, true);
}

void SeatPlate::SetShade(float alpha, bool fade)
{
    if (!shade)
        return;
    // A fade still running would go on writing its own alpha over the new one.
    UiTweens::Stop(shade.Get());
    if (fade)
        UiTweens::Fade(shade.Get(), alpha, DimDuration);
    else
        shade->SetAlpha(alpha);
}

}
