#pragma once

#include "ui/View.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
}

namespace qb {

class ProgressBar;

struct LotteryData {
    int32_t jackpot { 0 };
    int32_t currentAttendees { 0 };
    int32_t maxAttendees { 0 };
    int32_t entryFee { 0 };
    int32_t yourTickets { 0 };
};

struct LotteryTicketData {
    std::string winnerName;
    int32_t numberOfTickets { 0 };
    int32_t jackpot { 0 };
};

struct LotteryWinnerData {
    int32_t winnings { 0 };
    std::string winnerName;
};

// One open lottery: its jackpot, how full it is and the player's tickets. Buying tickets
// is not open yet, so the button does nothing.
class LotteryItem final : public engine::Component {
public:
    engine::Text* _textJackpot { nullptr };
    engine::Text* _textAttendees { nullptr };
    engine::Text* _textYourTickets { nullptr };
    engine::Button* _buttonBuyTickets { nullptr };
    ProgressBar* _progressBar { nullptr };

    void Fill(const LotteryData& lottery);

protected:
    void OnEnable() override;
    void OnDisable() override { _click.Reset(); }

private:
    engine::Subscription _click;
};

class LotteryYourTicketsItem final : public engine::Component {
public:
    engine::Text* _textWinnerName { nullptr };
    engine::Text* _textNumberOfTickets { nullptr };
    engine::Text* _textJackpot { nullptr };

    void Fill(const LotteryTicketData& ticket);
};

class LotteryWinnerItem final : public engine::Component {
public:
    engine::Text* _textWinnerName { nullptr };
    engine::Text* _textWinning { nullptr };

    void Fill(const LotteryWinnerData& winner);
};

// The three tabs fill their rows from sample content when they start: the lottery has no
// server messages yet.
class PlayLotteryTab final : public engine::Component {
public:
    std::vector<LotteryItem*> _lotteryItems;
    static std::vector<LotteryData> SampleLotteries();

protected:
    void Start() override;
};

class TicketsTab final : public engine::Component {
public:
    std::vector<LotteryYourTicketsItem*> _lotteryYourTicketsItems;
    static std::vector<LotteryTicketData> SampleTickets();

protected:
    void Start() override;
};

class LotteryWinnerTab final : public engine::Component {
public:
    std::vector<LotteryWinnerItem*> _lotteryWinnerItems;
    static std::vector<LotteryWinnerData> SampleWinners();

protected:
    void Start() override;
};

// The lottery screen: open lotteries, the player's tickets and past winners.
class LotteryView final : public View {
public:
    engine::Button* buttonClose { nullptr };

    void Initialize() override {}
    void Reopened() override {}

protected:
    void OnEnable() override;
    void OnDisable() override { _close.Reset(); }

private:
    engine::Subscription _close;
};

LotteryView* BuildLotteryView(engine::GameObject* canvas);

}
