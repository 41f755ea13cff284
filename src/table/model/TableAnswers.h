#pragma once

#include "foundation/TutorialMode.h"
#include "net/SignInAnswers.h"
#include "net/TableReset.h"

namespace qb {

// What the table model answers the layers below it; the client's start-up installs each.
class TableTutorialMode final : public TutorialMode {
public:
    bool InTutorialMode() const override;
};

class TableModelReset final : public TableReset {
public:
    void ResetTableModel() override;
};

// The sign-in replies' table parts, to GameManager.
class TableModelReplies final : public TableReplies {
public:
    void PointGaps(const nlohmann::json& modifiers) override;
    void GameRestoredAtAuthorize(bool isActive, const nlohmann::json* lastEndResult) override;
    void ReturnToLobby() override;
};

}
