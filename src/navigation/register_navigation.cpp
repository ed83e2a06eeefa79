#include "navigation/register_navigation.h"

#include "navigation/home_button.h"
#include "navigation/menu_controller.h"
#include "navigation/parental_gate.h"
#include "platform/scene/controller_registry.h"

namespace meadow {

void RegisterNavigation(ControllerRegistry& registry) {
    registry.Register<MenuController>("MenuController", [](ControllerType::Builder<MenuController>& t) {
        t.Command("LoadCatagoryScene", &MenuController::LoadCatagoryScene);
        t.Command("LoadOMenu", &MenuController::LoadOMenu);
        t.Command("LoadStickerBook", &MenuController::LoadStickerBook);
        t.Command("GameSceneEasy", &MenuController::GameSceneEasy);
        t.Command("GameSceneNormal", &MenuController::GameSceneNormal);
        t.Command("GameSceneHard", &MenuController::GameSceneHard);
        t.Command("LoadSceneWithSprites", &MenuController::LoadSceneWithSprites);
        t.Command("ReloadScene", &MenuController::ReloadScene);
        t.Command("LoadPreviousScene", &MenuController::LoadPreviousScene);
        t.Command("EnableRateus", &MenuController::EnableRateus);
        t.Command("DisableRateus", &MenuController::DisableRateus);
        t.Command("ReviewApp", &MenuController::ReviewApp);
        t.Command("CloseApp", &MenuController::CloseApp);
    });
    registry.Register<HomeButton>("HomeButton", [](ControllerType::Builder<HomeButton>& t) {
        t.Field("Badge", &HomeButton::Badge);
        t.Field("Menu", &HomeButton::Menu);
        t.Command("Press", &HomeButton::Press);
    });
    registry.Register<ParentalGate>("ParentalGate", [](ControllerType::Builder<ParentalGate>& t) {
        t.Field("Question", &ParentalGate::Question);
        t.Field("AnswerButtons", &ParentalGate::AnswerButtons);
        t.Command("Answer", &ParentalGate::Answer);
        t.Command("Close", &ParentalGate::Close);
    });
}

}  // namespace meadow
