#pragma once

#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "support/UiInput.h"
#include "table/cards/CardsFixture.h"
#include "table/cards/Deck.h"
#include "table/cards/DiscardArea.h"
#include "table/cards/Hand.h"
#include "table/cards/TableHand.h"
#include "table/cards/TableWorld.h"
#include "table/model/TableFixture.h"

#include <functional>
#include <vector>

namespace qb::test {

// The table's world with the hand, the stock and the discard pile over the table model
// and its dispatcher, the player at seat 0 against the bot. Tables are set up the way
// the server sets them: with a sync reply.
class HandTable : public TableFixture {
public:
    using json = nlohmann::json;

    void SetUp() override
    {
        TableFixture::SetUp();
        engine::Screen::SetSize(int(screenSize.x), int(screenSize.y));
        CardsTest::RegisterCardArt();
        world = BuildTableWorld();
        parts = AddHandAndPiles(world);
        hand = parts.hand;
        discard = parts.discard;
        Step();
    }

    void TearDown() override
    {
        engine::EventSystem::Reset();
        TableFixture::TearDown();
    }

    static json SyncMessage(json handIds, json discardIds, int stackSize, int currentPos, int nextCard)
    {
        return { { "_c", "g_12" }, { "result", 0 }, { "pos", 0 }, { "hand", std::move(handIds) },
            { "table", { { "id", 5 }, { "target_points", 100 }, { "cost", 500 }, { "point_gap_modifier_id", ModifierId },
                           { "ps", Seats() }, { "is_active", true }, { "is_discard_locked", false }, { "stack_size", stackSize },
                           { "discard", std::move(discardIds) }, { "cur_pos", currentPos }, { "passable", json::array() },
                           { "nc", nextCard ^ GameManager::HashXor } } } };
    }

    // The table as the server has it; the cards settle and the hand is sorted.
    void SyncTable(json handIds, json discardIds = json::array({ 40, 7 }), int stackSize = 29, int currentPos = 0,
        int nextCard = 25)
    {
        Receive(SyncMessage(std::move(handIds), std::move(discardIds), stackSize, currentPos, nextCard));
        Run(0.5);
        ClearSent();
    }

    std::vector<int> HandIds() const
    {
        std::vector<int> ids;
        for (Card* card : hand->Cards())
            ids.push_back(card ? card->Id() : -1);
        return ids;
    }

    std::vector<int> ModelIds() const
    {
        std::vector<int> ids;
        for (const auto& card : game->Cards())
            ids.push_back(card.Id());
        return ids;
    }

    bool StepUntilState(GameState state, double seconds = 10)
    {
        for (double passed = 0; passed < seconds && game->State() != state; passed += 1.0 / 60)
            Step();
        return game->State() == state;
    }

    // The pile's card objects, bottom first.
    std::vector<Card*> PileCards() const { return world.discardContainer->Owner()->GetComponentsInChildren<Card>(false); }

    static engine::Vector3 PositionOf(const Card* card) { return engine::Transform::Of(card->Owner())->Position(); }
    // Where a card of the hand can be pressed: its visible left part, over its neighbour.
    static engine::Vector3 GripOf(const Card* card)
    {
        const engine::Vector3 centre = PositionOf(card);
        return { centre.x - 0.9f, centre.y, 0 };
    }
    engine::Vector3 SlotPoint(int count, int slot) const { return hand->Fan().Position(count, slot); }
    engine::Vector3 AboveTheLine(float x = 0) const { return { x, hand->ThrowingY() + 2, 0 }; }

    // Press at the first point, move along each leg one frame a step, then release.
    void DragThrough(const std::vector<engine::Vector3>& path, int framesPerLeg) { DragAlongWorldPath(path, framesPerLeg); }

    // A drag in two parts with something happening in between (a server reply).
    void DragWithPause(engine::Vector3 from, engine::Vector3 middle, engine::Vector3 to, int frames,
        const std::function<void()>& between)
    {
        engine::ManualClock clock;
        PressAtWorld(from);
        for (int i = 1; i <= frames; ++i) {
            engine::EventSystem::PointerMove(ScreenPointOfWorld(from + (middle - from) * (float(i) / float(frames))));
            clock.Step();
        }
        between();
        for (int i = 1; i <= frames; ++i) {
            engine::EventSystem::PointerMove(ScreenPointOfWorld(middle + (to - middle) * (float(i) / float(frames))));
            clock.Step();
        }
        ReleaseAtWorld(to);
    }

    // Set before SetUp for another screen; the world's lens follows it.
    engine::Vector2 screenSize { 1920, 1080 };
    TableWorld world;
    TableHand parts;
    Hand* hand { nullptr };
    DiscardArea* discard { nullptr };
};

}
