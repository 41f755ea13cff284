#pragma once

#include "engine/Camera.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/art/Art.h"
#include "engine/ui/Screen.h"
#include "support/EngineFixture.h"
#include "table/cards/Card.h"
#include "table/cards/CardTemplate.h"
#include "table/cards/TableChatState.h"
#include "table/model/GameManager.h"

#include <string>
#include <vector>

namespace qb::test {

// Stands in for the hand: records what a card's drag tells it.
class DragRecorder final : public CardDragReceiver {
public:
    DragRecorder() { Register(this); }
    ~DragRecorder() override { Unregister(this); }

    bool IsDealing() const override { return dealing; }
    void CardMoved(Card*, engine::Vector3 pointer) override { moves.push_back(pointer); }
    void CardDragEnded(Card* card, engine::Vector3 point, DragTime dragged) override
    {
        ended.push_back({ card, point, dragged.count() });
    }

    struct End {
        Card* card;
        engine::Vector3 point;
        double seconds;
    };
    bool dealing { false };
    std::vector<engine::Vector3> moves;
    std::vector<End> ended;
};

// A 1920 x 1080 table: the card art, a main camera showing 20 world units from bottom
// to top (54 pixels a unit), and the table model on the player's turn.
class CardsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
        RegisterCardArt();
        auto* eye = engine::Transform::CreateObject("Main Camera");
        eye->SetPosition({ 0, 0, -10 });
        eye->Owner()->SetTag("MainCamera");
        camera = eye->Owner()->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(10);
        TableChatState::SetChatVisible(false);
        game = GameManager::Instance();
        game->SetState(GameState::MyTurn);
    }

    // A face-up hand card, awake and started.
    Card* HandCard(int id, engine::Vector3 position)
    {
        Card* card = CardTemplate::Instantiate(nullptr, position);
        card->SetData(CardData(id));
        card->SetIsFullCollider(true);
        Step();
        return card;
    }

public:
    // The card faces, the back and the felt, drawn once for the whole test program.
    static void RegisterCardArt()
    {
        static const std::vector<engine::Sprite> art = [] {
            std::vector<engine::Sprite> sprites;
            for (int id = 0; id < 54; ++id)
                sprites.push_back(engine::Art::Card(id));
            sprites.push_back(engine::Art::CardBack());
            sprites.push_back(engine::Art::Felt());
            return sprites;
        }();
        for (const auto& sprite : art)
            engine::Resources::RegisterSprite(sprite);
    }

protected:
    GameManager* game { nullptr };
    engine::Camera* camera { nullptr };
    DragRecorder hand;
};

}
