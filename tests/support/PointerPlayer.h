#pragma once

// The player's side of a hand on the client's table page, played by pointer with the
// development server's scripted choices. For test programs that link the server and the
// table page.
#include "devserver/game/ScriptedPlayer.h"
#include "engine/Event.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "support/UiInput.h"
#include "table/cards/Card.h"
#include "table/cards/Deck.h"
#include "table/cards/DiscardArea.h"
#include "table/cards/Hand.h"
#include "table/model/GameManager.h"
#include "table/screen/TableView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qb::test {

// Looked at once a frame, moves a few frames after each change of the table once the hand
// is at rest: the take is a drag into the fan, the discard a drag above the throw line, a
// pass or a claim the page's button.
class PointerPlayer {
public:
    explicit PointerPlayer(TableView& page) : _page(page)
    {
        _events += GameManager::OnAfterStateChanged.Subscribe([this](GameState) {
            _waiting = false;
            _framesInState = 0;
        });
    }

    void Move()
    {
        if (_waiting || ++_framesInState < FramesBeforeMove || !HandAtRest())
            return;
        auto* game = GameManager::Instance();
        if (game->State() == GameState::MyTurn)
            Take(*game);
        else if (game->State() == GameState::MyThrow)
            Throw(*game);
    }

    // Keeps the player's hands off the table until its next change.
    void Hold() { _waiting = true; }
    // A move is on its way, or the player was told to hold, until the table changes.
    bool Waiting() const { return _waiting; }
    // The next Move moves, if the table still waits for one.
    bool ReadyToMove() const { return !_waiting && _framesInState + 1 >= FramesBeforeMove && HandAtRest(); }

    // How the player chooses its moves.
    devserver::ScriptedPlayer scripted;

    // The ids of the card objects in the fan, left to right.
    static std::vector<int> HandIds()
    {
        std::vector<int> ids;
        for (Card* card : TheHand()->Cards())
            if (card && !card->IsShadow)
                ids.push_back(card->Id());
        return ids;
    }

    // Whether the fan has come to rest.
    static bool HandAtRest()
    {
        for (Card* card : TheHand()->Cards())
            if (card && card->IsMoving)
                return false;
        return !TheHand()->IsDealing() && !TheHand()->CardBeingDragged();
    }

    // The player passes on every open card it may pass on.
    bool passWhenAllowed { false };
    std::vector<std::string> claims;
    int passes { 0 };

private:
    static constexpr int FramesBeforeMove = 6;

    void Take(GameManager& game)
    {
        const int top = game.Discard().empty() ? -1 : game.GetTopDiscard();
        const auto take = passWhenAllowed && game.CanPass()
            ? devserver::ScriptedPlayer::Take::Pass
            : scripted.ChooseTake(HandIds(), top, game.CanPass(), game.CanTakeFromDiscard());
        if (take == devserver::ScriptedPlayer::Take::Pass) {
            _waiting = Tap(_page.Owner(), "Pass");
            passes += _waiting;
            return;
        }
        _takenFromDiscard = take == devserver::ScriptedPlayer::Take::Discard ? top : -1;
        auto* discard = engine::SceneManager::FindObjectOfType<DiscardArea>();
        Card* card = _takenFromDiscard >= 0 ? discard->TopCard() : game.Deck()->TopCard();
        // A pile laid out again after a resync has no card to press yet.
        if (!card)
            return;
        DragAlongWorldPath({ At(card), TheHand()->Fan().Position(11, 5) }, 30);
        _waiting = game.State() == GameState::Taking;
    }

    void Throw(GameManager& game)
    {
        const auto discard = scripted.ChooseDiscard(HandIds(), _takenFromDiscard);
        for (const char* claim : { "Gin", "Knock" })
            if (discard.claim && Shown(claim)) {
                _waiting = Tap(_page.Owner(), claim);
                claims.push_back(claim);
                return;
            }
        Card* card = TheHand()->FindCard(discard.card);
        ASSERT_NE(card, nullptr);
        const engine::Vector3 grip = At(card) + engine::Vector3 { -0.9f, 0, 0 };
        DragAlongWorldPath({ grip, { grip.x, TheHand()->ThrowingY() + 2, 0 } }, 30);
        _waiting = game.State() == GameState::Throwing;
    }

    bool Shown(const char* name) const
    {
        auto* object = FindObject(_page.Owner(), name);
        return object && object->ActiveInHierarchy();
    }

    static Hand* TheHand() { return FindObject("Hand")->GetComponent<Hand>(); }
    static engine::Vector3 At(const Card* card) { return engine::Transform::Of(card->Owner())->Position(); }

    TableView& _page;
    engine::SubscriptionSet _events;
    int _takenFromDiscard { -1 };
    int _framesInState { 0 };
    bool _waiting { false };
};

}
