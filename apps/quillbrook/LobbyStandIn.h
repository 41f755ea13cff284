#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "ui/View.h"

namespace qb {

// Holds the lobby's place until the lobby screen is built: it shows who signed in and,
// like the lobby, keeps the connection pinged while it is shown.
class LobbyStandIn final : public View {
public:
    static LobbyStandIn* Create(engine::GameObject* pageCanvas);

    void Initialize() override {}
    void Reopened() override {}

    engine::Handle<engine::Text> textPlayer;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAddedToScene();

    engine::SubscriptionSet _subscriptions;
};

}
