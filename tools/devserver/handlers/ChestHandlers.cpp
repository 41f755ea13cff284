// Chests: the catalogue, each account's four slots, the chest a won match drops, timed
// unlocks and opening early for gems.
#include "devserver/game/GinTable.h"
#include "devserver/handlers/Economy.h"
#include "devserver/handlers/Handlers.h"
#include "devserver/handlers/Lobby.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace devserver {

namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int NotEnoughGems = 80008001;
constexpr int ChestNotFound = 80008002;
constexpr int AnotherUnlockInProgress = 80008003;
constexpr int SlotCount = 4;

struct ChestKind {
    int id;
    int tier;
    const char* name;
    int minutes;
    float gemsPerMinute;
    int minChips, maxChips, minGems, maxGems;
    // The tiers of the game templates it drops at.
    int fromTemplateTier, toTemplateTier;
};

// Neighbouring tier ranges overlap and include both ends: a tier 1 template drops only kind 1,
// tier 2 draws between 1 and 2, tier 3 between 2 and 3, and tier 4 drops only kind 3. A held
// chest's chestId must have a row here, because the handlers use the result of KindOf without a
// null test.
constexpr ChestKind Kinds[] = {
    { 1, 1, "Bronze Chest", 15, 0.2f, 500, 1500, 0, 0, 1, 2 },
    { 2, 2, "Silver Chest", 180, 0.1f, 2500, 6000, 1, 3, 2, 3 },
    { 3, 3, "Gold Chest", 480, 0.08f, 10000, 25000, 5, 10, 3, 4 },
};

bool DropsAt(const ChestKind& kind, const LobbyTemplate& gameTemplate)
{
    return gameTemplate.tier >= kind.fromTemplateTier && gameTemplate.tier <= kind.toTemplateTier;
}

// Uses the same DropsAt test as DrawKind, so the places the catalogue shows agree with what a won
// match can drop.
json TemplatesOf(const ChestKind& kind, const Lobby& lobby)
{
    json ids = json::array();
    for (const auto& saloon : lobby.Saloons())
        for (const auto& gameTemplate : saloon.templates)
            if (DropsAt(kind, gameTemplate))
                ids.push_back(gameTemplate.id);
    return ids;
}

// A kind that drops at the template, drawn at random; a table of no template drops the
// table's own kind.
int DrawKind(Economy& economy, const LobbyTemplate* gameTemplate)
{
    std::vector<int> kinds;
    for (const auto& kind : Kinds)
        if (gameTemplate && DropsAt(kind, *gameTemplate))
            kinds.push_back(kind.id);
    // This must come before the distribution: its bounds are inclusive, and size() - 1 on an empty
    // list would wrap to a huge index.
    if (kinds.empty())
        return GinTable::DroppedChestId;
    std::uniform_int_distribution<size_t> pick(0, kinds.size() - 1);
    return kinds[pick(economy.random)];
}

// The lowest slot no held chest takes; none when all are taken.
std::optional<int> FreeSlot(const std::vector<HeldChest>& held)
{
    // Indexes run from 0 to 3. With 0 and 1 taken the result is 2; once the chest in slot 0 has
    // been opened, 0 is handed out again.
    for (int index = 0; index < SlotCount; ++index)
        if (std::none_of(held.begin(), held.end(), [&](const HeldChest& chest) { return chest.index == index; }))
            return index;
    return std::nullopt;
}

const ChestKind* KindOf(int id)
{
    for (const auto& kind : Kinds)
        if (kind.id == id)
            return &kind;
    return nullptr;
}

Account* SignedIn(HandlerContext& context)
{
    return context.session.authorized ? context.state.accounts.Find(context.session.profileId) : nullptr;
}

HeldChest* FindHeld(EconomyAccount& held, int userChestId)
{
    auto found = std::find_if(held.chests.begin(), held.chests.end(), [&](const HeldChest& chest) { return chest.id == userChestId; });
    return found == held.chests.end() ? nullptr : &*found;
}

// The unlocking flag stays set after the time has passed, so the clock is tested too: a chest that
// is ready but unopened does not block the next unlock.
bool Unlocking(const HeldChest& chest, Clock::time_point now) { return chest.unlocking && now < chest.readyAt; }

int64_t MillisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

// "che_2": start the timed unlock; only one chest unlocks at a time.
void UnlockChest(HandlerContext& context, const json& request)
{
    Account* account = SignedIn(context);
    auto& economy = EconomyFor(context.state);
    HeldChest* chest = account ? FindHeld(economy.Of(account->id), request.value("user_chest_id", 0)) : nullptr;
    const auto now = Clock::now();
    // A chest whose unlock was already started, finished or not, gets the same code as an unknown
    // id, so its start time cannot be reset.
    if (!chest || chest->unlocking) {
        context.Reply({ { "_c", "che_2" }, { "result", ChestNotFound } });
        return;
    }
    const auto& chests = economy.Of(account->id).chests;
    // The requested chest is known not to be unlocking by now, so a match here is another chest.
    if (std::any_of(chests.begin(), chests.end(), [&](const HeldChest& other) { return Unlocking(other, now); })) {
        context.Reply({ { "_c", "che_2" }, { "result", AnotherUnlockInProgress } });
        return;
    }
    chest->unlocking = true;
    chest->startedAt = now;
    // The ready time is fixed at the start: kind 2 takes 180 minutes, so the reply says 10800000
    // milliseconds.
    chest->readyAt = now + std::chrono::minutes(KindOf(chest->chestId)->minutes);
    context.Reply({ { "_c", "che_2" }, { "result", 0 }, { "user_chest_id", chest->id }, { "started_unlock_for_ms", 0 },
        { "ready_in_ms", MillisecondsBetween(now, chest->readyAt) } });
}

// "che_1": open a chest; before its time it costs gems for the minutes left.
void OpenChest(HandlerContext& context, const json& request)
{
    Account* account = SignedIn(context);
    auto& economy = EconomyFor(context.state);
    const int userChestId = request.value("user_chest_id", 0);
    HeldChest* chest = account ? FindHeld(economy.Of(account->id), userChestId) : nullptr;
    if (!chest) {
        context.Reply({ { "_c", "che_1" }, { "result", ChestNotFound } });
        return;
    }
    const ChestKind& kind = *KindOf(chest->chestId);
    const auto now = Clock::now();
    // A chest never started counts its full duration. For one past its ready time the difference
    // is zero or negative, which makes the opening free below.
    const auto left = chest->unlocking ? chest->readyAt - now : std::chrono::minutes(kind.minutes);
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(left).count();
    // The minutes were cut to whole ones and the price is rounded up. Kind 3 unopened costs 0.08 *
    // 480 = 38.4, so 39 gems; kind 1 with 4.5 minutes left costs 0.2 * 4 = 0.8, so 1 gem; under a
    // minute costs nothing.
    const int cost = minutes < 1 ? 0 : std::max(1, static_cast<int>(std::ceil(kind.gemsPerMinute * static_cast<float>(minutes))));
    // The price must be covered by the gems already held, not by those inside the chest. Checking
    // before the draws means a refused opening changes neither the balance nor the random
    // sequence.
    if (cost > account->gems) {
        context.Reply({ { "_c", "che_1" }, { "result", NotEnoughGems } });
        return;
    }
    std::uniform_int_distribution<int> chipsWon(kind.minChips, kind.maxChips);
    std::uniform_int_distribution<int> gemsWon(kind.minGems, kind.maxGems);
    const int chips = chipsWon(economy.random);
    const int gems = gemsWon(economy.random);
    account->chips += chips;
    account->gems += gems - cost;
    auto& chests = economy.Of(account->id).chests;
    // Erasing invalidates the chest pointer, so the code from here on uses the copied id; kind
    // stays valid because it refers to the constant table.
    std::erase_if(chests, [&](const HeldChest& held) { return held.id == userChestId; });
    json reply = { { "_c", "che_1" }, { "result", 0 }, { "user_chest_id", userChestId }, { "chips", chips }, { "gems", gems } };
    if (cost > 0)
        reply["gems_spent"] = cost;
    context.Reply({ { "_c", "us_3" }, { "chips", account->chips } });
    // The gem balance is sent only when a free opening won gems. A paid opening reports its price
    // as "gems_spent" in the chest reply instead.
    if (cost == 0 && gems > 0)
        context.Reply({ { "_c", "us_5" }, { "gems", account->gems } });
    context.Reply(std::move(reply));
}

}

void Economy::GiveStartingChests(EconomyAccount& held)
{
    held.chests.push_back(HeldChest { .id = nextChestId++, .chestId = 1, .index = 0 });
    held.chests.push_back(HeldChest { .id = nextChestId++, .chestId = 2, .index = 1 });
    // Without this flag an account that has opened all its chests would look new to ChestsOf and
    // be given the starting pair again.
    held.chestsGiven = true;
}

void DropChestAtMatchEnd(HandlerContext& context, int templateId, std::vector<json>& messages)
{
    // Only a "g_8" message that already carries the drop key is filled in; a list without one
    // leaves the account's chests untouched.
    auto finished = std::find_if(messages.begin(), messages.end(),
        [](const json& message) { return message.value("_c", "") == "g_8" && message.contains("chest_drop_result"); });
    Account* account = SignedIn(context);
    if (finished == messages.end() || !account)
        return;
    // At a table of two guests the one whose move ended the match may have lost it.
    if (finished->value("winner_pl_id", account->id) != account->id) {
        // Removing the key keeps a drop out of the message when another player won. A message that
        // names no winner counts as this player's win, through the default in the test above.
        finished->erase("chest_drop_result");
        return;
    }
    auto& economy = EconomyFor(context.state);
    auto& held = economy.ChestsOf(account->id);
    const auto slot = FreeSlot(held);
    // With all four slots taken the match still reports a drop result, but no chest is created and
    // no chest id is used up.
    if (!slot) {
        (*finished)["chest_drop_result"] = { { "slots_full", true }, { "chest_id", -1 } };
        return;
    }
    const HeldChest chest { .id = economy.nextChestId++,
        .chestId = DrawKind(economy, LobbyOf(context.state).FindTemplate(templateId)), .index = *slot };
    held.push_back(chest);
    (*finished)["chest_drop_result"] = { { "slots_full", false }, { "chest_id", chest.chestId } };
    // The new chest is announced right after the match's end. The insertion can invalidate the
    // iterator, so the drop result had to be written first.
    messages.insert(std::next(finished),
        json { { "_c", "che_3" }, { "chest", { { "id", chest.id }, { "chest_id", chest.chestId }, { "index", chest.index } } } });
}

std::vector<HeldChest>& Economy::ChestsOf(int profileId)
{
    EconomyAccount& held = Of(profileId);
    // The starting chests are handed over on first use, so callers that need the full list go
    // through here rather than through Of.
    if (!held.chestsGiven)
        GiveStartingChests(held);
    return held.chests;
}

json Economy::ChestsJson(int profileId, const Lobby& lobby)
{
    json info = json::array();
    for (const auto& kind : Kinds) {
        json entry = { { "id", kind.id }, { "tier", kind.tier }, { "name", kind.name }, { "duration", kind.minutes },
            { "unlock_gem_cost_per_minute", kind.gemsPerMinute }, { "min_chips", kind.minChips }, { "max_chips", kind.maxChips },
            { "can_be_dropped_at", TemplatesOf(kind, lobby) } };
        // A kind that holds no gems leaves both keys out, as kind 1 does.
        if (kind.minGems > 0) {
            entry["min_gems"] = kind.minGems;
            entry["max_gems"] = kind.maxGems;
        }
        info.push_back(std::move(entry));
    }
    // One reading of the clock serves all chests, so the two times of an entry add up to its
    // duration: kind 2 an hour in shows 3600000 and 7200000 milliseconds.
    const auto now = Clock::now();
    json chests = json::array();
    for (const auto& chest : ChestsOf(profileId)) {
        json entry = { { "id", chest.id }, { "chest_id", chest.chestId }, { "index", chest.index } };
        if (chest.unlocking) {
            entry["started_unlock_for_ms"] = MillisecondsBetween(chest.startedAt, now);
            entry["ready_in_ms"] = MillisecondsBetween(now, chest.readyAt);
        }
        chests.push_back(std::move(entry));
    }
    return { { "info", info }, { "chests", chests } };
}

void RegisterChestHandlers(HandlerRegistry& registry)
{
    // These handlers are registered without a sign-in wrapper because they check it themselves: a
    // session that is not signed in gets ChestNotFound as its answer.
    registry.Add("che_1", OpenChest);
    registry.Add("che_2", UnlockChest);
}

}
