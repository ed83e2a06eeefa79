/*
 * Ties the names written in scene files to C++ members, one Register call for each controller
 * class. Each call passes a lambda that fills a typed builder: Field binds a name to a data
 * member, and Command binds one to a method a button can call. The strings are plain text to the
 * compiler, so a name changed here has to change in the scene files as well.
 */
#include "navigation/register_navigation.h"

#include "navigation/grown_ups_corner.h"
#include "navigation/home_button.h"
#include "navigation/menu_controller.h"
#include "navigation/parental_gate.h"
#include "platform/scene/controller_registry.h"

namespace meadow {

void RegisterNavigation(ControllerRegistry& registry) {
    registry.Register<MenuController>("MenuController", [](ControllerType::Builder<MenuController>& t) {
        // The string and the method name are separate: renaming the method alone leaves scene
        // files working as long as the string stays.
        t.Command("LoadCatagoryScene", &MenuController::LoadCatagoryScene);
        t.Command("LoadOMenu", &MenuController::LoadOMenu);
        t.Command("LoadStickerBook", &MenuController::LoadStickerBook);
        t.Command("GameSceneTiny", &MenuController::GameSceneTiny);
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
        t.Command("EndRest", &MenuController::EndRest);
    });
    registry.Register<HomeButton>("HomeButton", [](ControllerType::Builder<HomeButton>& t) {
        t.Field("Badge", &HomeButton::Badge);
        t.Field("Menu", &HomeButton::Menu);
        t.Command("Press", &HomeButton::Press);
    });
    // Show is left out because it takes a C++ callback, so other code has to open the gate.
    // UiSounds is a static reference to the shared bank and needs no field either.
    registry.Register<ParentalGate>("ParentalGate", [](ControllerType::Builder<ParentalGate>& t) {
        t.Field("Question", &ParentalGate::Question);
        // ParentalGate::Start logs an error unless this holds four objects, EntrySlots three, and
        // Digits and FilledSlots ten pictures each.
        t.Field("SumDigits", &ParentalGate::SumDigits);
        t.Field("EntrySlots", &ParentalGate::EntrySlots);
        t.Field("RestNotice", &ParentalGate::RestNotice);
        t.Field("Digits", &ParentalGate::Digits);
        t.Field("FilledSlots", &ParentalGate::FilledSlots);
        t.Field("EmptySlot", &ParentalGate::EmptySlot);
        t.Command("Type", &ParentalGate::Type);
        t.Command("Close", &ParentalGate::Close);
    });
    registry.Register<GrownUpsCorner>("GrownUpsCorner", [](ControllerType::Builder<GrownUpsCorner>& t) {
        t.Field("Summary", &GrownUpsCorner::Summary);
        t.Field("Choices", &GrownUpsCorner::Choices);
        t.Field("ResetButton", &GrownUpsCorner::ResetButton);
        t.Field("StoreButton", &GrownUpsCorner::StoreButton);
        t.Field("QuitButton", &GrownUpsCorner::QuitButton);
        t.Field("AddPhotosButton", &GrownUpsCorner::AddPhotosButton);
        t.Command("Ask", &GrownUpsCorner::Ask);
        t.Command("Change", &GrownUpsCorner::Change);
        t.Command("ResetProgress", &GrownUpsCorner::ResetProgress);
        t.Command("OpenStorePage", &GrownUpsCorner::OpenStorePage);
        t.Command("AddPhotos", &GrownUpsCorner::AddPhotos);
        t.Command("Quit", &GrownUpsCorner::Quit);
        // "Close" is bound for ParentalGate too; each builder belongs to its own type, so the two
        // do not clash.
        t.Command("Close", &GrownUpsCorner::Close);
    });
}

}  // namespace meadow
