#pragma once

#include "engine/Event.h"
#include "engine/Tween.h"
#include "foundation/MonoSingleton.h"
#include "lobby/LobbyRecords.h"
#include "table/model/TableData.h"
#include "ui/ViewKey.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace qb {

// The client's model of the lobby: the saloon catalogue in server order, every template
// ordered by cost, the saloon the player is in, its open tables, the last template
// queued for, the bot delay and the popups shown once per run on the first lobby visit.
class LobbyManager final : public MonoSingleton<LobbyManager> {
public:
    static constexpr int32_t SaloonIdTutorial = 1;
    static constexpr bool UseTableScroller = true;
    static constexpr double FirstLaunchQueueDelay = 0.5;

    static inline engine::Event<> OnSaloonsUpdated;
    static inline engine::Event<> OnLeftSaloon;
    static inline engine::Event<> OnJoinedSaloon;
    static inline engine::Event<const GameTemplateRef&> OnJoinedMatchMaking;
    static inline engine::Event<> OnLeftMatchMaking;
    static inline engine::Event<const TableData&> OnMatchMakingFound;
    static inline engine::Event<> OnTablesUpdated;

    const std::vector<SaloonRef>& Saloons() const { return _saloons; }
    const std::vector<TableData>& Tables() const { return _tables; }
    SaloonRef CurrentSaloon;
    int32_t MatchWithBotDelay { 5 };
    int64_t MinTableCost { 0 };
    int64_t MaxTableCost { 0 };
    GameTemplateRef LastJoinedTemplate() const { return _lastJoinedTemplate; }

    // Filled by the sign-in and lobby reply handlers.
    void UpdateSaloons(const nlohmann::json* saloons);
    void RestoredInSaloon(int32_t saloonId);
    void UpdateTableList(const nlohmann::json* tables);

    // Reactions to the lobby dispatcher.
    void WhenJoinedSaloon(int32_t saloonId);
    void WhenJoinedMatchMaking(const GameTemplateRef& gameTemplate);
    void WhenLeftMatchMaking() { OnLeftMatchMaking.Raise(); }
    void WhenMatchMakingFound(const TableData& table) { OnMatchMakingFound.Raise(table); }

    // Queries; none (or -1) when nothing matches.
    SaloonRef FindOptimumSaloon(int64_t chips) const;
    SaloonRef GetSaloonById(int32_t id) const;
    int32_t FindSaloonIdFromCost(int64_t cost) const;
    GameTemplateRef FindGameTemplateInCurrentSaloon(int32_t templateId) const;
    GameTemplateRef FindTemplateWithMinimumBet(int64_t bet) const;
    GameTemplateRef FindTemplateForUsersChips(int64_t chips) const;

    void RejoinLastMatchMaking() const;
    void PrepareTutorial() { RestoredInSaloon(SaloonIdTutorial); }
    void LeaveSaloon() { OnLeftSaloon.Raise(); }

    // First-launch popups: built once per run, each shown when the one before is closed.
    void InitFirstLaunchQueue();
    void ProcessFirstLaunchQueue();
    const std::optional<std::deque<ViewKey>>& FirstLaunchQueue() const { return _firstLaunchQueue; }
    bool IsFirstLaunchQueueInitialized() const { return _isFirstLaunchQueueInitialized; }
    ViewKey LastViewOpenedInFirstLaunchQueue() const { return _lastViewOpenedInFirstLaunchQueue; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RebuildCatalogue(const nlohmann::json& saloons);
    static bool IsDailyBonusReady();

    std::vector<SaloonRef> _saloons;
    std::vector<GameTemplateRef> _sortedTemplates;
    std::vector<TableData> _tables;
    GameTemplateRef _lastJoinedTemplate;
    std::optional<std::deque<ViewKey>> _firstLaunchQueue;
    bool _isFirstLaunchQueueInitialized { false };
    ViewKey _lastViewOpenedInFirstLaunchQueue { ViewKey::Unassigned };
    engine::Tween _firstLaunchDelay;
    engine::SubscriptionSet _subscriptions;
};

}
