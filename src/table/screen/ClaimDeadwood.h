#pragma once

namespace qb {

// A deadwood report: the deadwood sum and the value of its highest card.
struct DeadwoodReport {
    int deadwood { 0 };
    int highest { 0 };

    // The deadwood left once the highest card is thrown.
    int KnockValue() const { return deadwood - highest; }
};

// What a knock or gin claim would leave. A claim is built from the best arrangement of
// the player's eleven cards (the click sorts the hand first), so in the throw the Knock
// and Gin buttons and the knock value weigh that arrangement, not the order the fan
// shows: a card just taken and dropped between the cards of a meld does not hide Knock
// until the hand is sorted. Outside the throw, or with a hand of another size, the
// report stands.
DeadwoodReport ClaimDeadwood(DeadwoodReport reported);

}
