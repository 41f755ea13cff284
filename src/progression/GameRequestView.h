#pragma once

#include "progression/NotificationBanner.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}

namespace qb {

class FacebookImageLoader;

// An invitation to another player's table.
struct GameRequestData {
    int32_t Id { 0 };
    int32_t InviterPlId { 0 };
    std::optional<std::string> InviterName;
    int32_t InviterAvatarId { 0 };
    int64_t Cost { 0 };
    int32_t SaloonId { -1 };

    // Throws on a missing or mistyped required key.
    static GameRequestData FromJson(const nlohmann::json& json);
};

// The banner of a table invitation: who invites and at what stake, Join and Decline.
class GameRequestView final : public NotificationBanner<GameRequestData> {
public:
    engine::Text* textInviter { nullptr };
    engine::Text* textGameCost { nullptr };
    engine::Button* buttonConfirm { nullptr };
    engine::Button* buttonDeny { nullptr };
    FacebookImageLoader* facebookImageLoader { nullptr };
    engine::Image* tableBg { nullptr };

    // The table background of a saloon.
    static std::string TableBackgroundPath(int32_t saloonId);

protected:
    void Fill(GameRequestData& request) override;
    void ListenToButtons() override;
};

GameRequestView* BuildGameRequestView(engine::GameObject* canvas);

}
