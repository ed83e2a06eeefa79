#pragma once
// The navigation controller type, under the name its scene files use.

namespace meadow {

class ControllerRegistry;

// "MenuController", with the commands LoadCatagoryScene, LoadOMenu,
// GameSceneEasy, GameSceneNormal, GameSceneHard, LoadSceneWithSprites,
// ReloadScene and LoadPreviousScene.
void RegisterNavigation(ControllerRegistry& registry);

}  // namespace meadow
