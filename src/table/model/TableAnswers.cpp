/*
 * Passes the lower layers' questions and sign-in results on to the tutorial and game managers.
 * Each call looks its manager up afresh, so these objects hold no state; without a manager the
 * call does nothing, or answers false.
 */
#include "table/model/TableAnswers.h"

#include "table/model/GameManager.h"
#include "table/model/TutorialManager.h"

namespace qb {

bool TableTutorialMode::InTutorialMode() const
{
    auto* tutorial = TutorialManager::Instance();
    return tutorial && tutorial->InTutorialMode();
}

// The table model drops its delayed table messages on its own reset.
void TableModelReset::ResetTableModel()
{
    if (auto* game = GameManager::Instance())
        game->Reset();
}

void TableModelReplies::PointGaps(const nlohmann::json& modifiers)
{
    if (auto* game = GameManager::Instance())
        game->InitPointGapModifiers(PointGapModifier::FromJsonArray(modifiers));
}

void TableModelReplies::GameRestoredAtAuthorize(bool isActive, const nlohmann::json* lastEndResult)
{
    auto* game = GameManager::Instance();
    if (!game)
        return;
    // A null lastEndResult becomes a null ending, so a game can be restored without a last result.
    game->GameRestoredAtAuthorize(
        isActive, lastEndResult ? std::make_shared<EndingResponse>(EndingResponse::FromGameEndResultJson(*lastEndResult)) : nullptr);
}

void TableModelReplies::ReturnToLobby()
{
    if (auto* game = GameManager::Instance())
        game->ReturnToLobby();
}

}
