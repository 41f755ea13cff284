#pragma once

namespace engine {
class GameObject;
}

namespace qb {

class ChallengeTracker;
class PiggyBankButton;
class TableHowToButton;
class TableLeagueButton;
class TableLuckyWheelButton;
class TableTopRightButtons;

// The table's shortcut buttons: the challenge tracker and the league button under the
// header on the left, and
// on the right the how-to button, the piggy bank and the lucky-wheel counter.
struct TableShortcuts {
    ChallengeTracker* challengeTracker { nullptr };
    TableLeagueButton* league { nullptr };
    TableTopRightButtons* topRight { nullptr };
    PiggyBankButton* piggyBank { nullptr };
    TableLuckyWheelButton* luckyWheel { nullptr };
    TableHowToButton* howTo { nullptr };
};

// Builds the shortcut buttons under the table page's root.
TableShortcuts BuildTableShortcuts(engine::GameObject* root);

}
