#include "FirstScene.h"

#include "EconomyStartup.h"
#include "EndingStartup.h"
#include "LobbyStartup.h"
#include "ProgressionStartup.h"
#include "SignInStartup.h"
#include "StandardScreens.h"
#include "TableStartup.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "ui/CanvasScalerAdapter.h"
#include "ui/ViewManager.h"

namespace qb {

engine::GameObject* MakeScreenCanvas(const char* name, int sortingOrder)
{
    constexpr engine::Vector2 ReferenceResolution { 1920, 1080 };
    auto* object = engine::GameObject::Create(name);
    object->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution(ReferenceResolution);
    object->AddComponent<CanvasScalerAdapter>();
    return object;
}

// Pages sit under the canvas of order 0, popups under the one of order 1. The currency
// fly-in, which keeps its place when it opens, is a popup on a canvas of its own made
// after the popups' one, so it draws above every popup that earned the currency.
void BuildFirstScene()
{
    auto* navigator = engine::GameObject::Create("Navigator")->AddComponent<ViewManager>();
    auto* pages = MakeScreenCanvas("Page Canvas", 0);
    auto* popups = MakeScreenCanvas("Popup Canvas", 1);
    auto* flyIns = MakeScreenCanvas("Fly-in Canvas", 1);
    AddSignInScreens(*navigator, *pages);
    AddLobbyScreen(*navigator, *pages);
    AddEndGamePreview(*navigator, *pages);
    AddTableScreen(*navigator, *pages, *popups);
    AddStandardScreens(*navigator, *popups);
    AddProgressionScreens(*navigator, *popups);
    AddAccountScreens(*navigator, *popups);
    AddEconomyScreens(*navigator, *popups, *flyIns);
    AddTableSocialScreens(*navigator, *popups);
    AddStartScreenOpener();
    AddPreferencesNotice();
}

}
