#pragma once

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "ui/ViewManager.h"

namespace qb::test {

// The navigator with a page canvas (sorting order 0) and a popup canvas (order 1) under
// one "UI" object, as the client's first scene has them.
struct NavigatorRig {
    engine::GameObject* ui { nullptr };
    ViewManager* navigator { nullptr };
    engine::GameObject* pages { nullptr };
    engine::GameObject* popups { nullptr };

    static NavigatorRig Create()
    {
        NavigatorRig rig;
        rig.ui = engine::GameObject::Create("UI");
        rig.navigator = rig.ui->AddComponent<ViewManager>();
        rig.pages = engine::GameObject::Create("Pages", rig.ui);
        rig.pages->AddComponent<engine::Canvas>()->SetSortingOrder(0);
        rig.popups = engine::GameObject::Create("Popups", rig.ui);
        rig.popups->AddComponent<engine::Canvas>()->SetSortingOrder(1);
        return rig;
    }
};

}
