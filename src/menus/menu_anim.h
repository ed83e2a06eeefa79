#pragma once
// The category menu's entrance: the buttons fly in one after another, each
// from its own start marker to its place, on the springy curve.

#include <vector>

#include "platform/scene/controller.h"

namespace meadow {

class ControllerRegistry;

class MenuAnim : public Controller {
public:
    // The menu's buttons in the order they come in. The scene keeps them
    // hidden until their turn.
    std::vector<SceneObject*> AllButtons;
    // AllrefPositions[i] marks where AllButtons[i] flies in from.
    std::vector<SceneObject*> AllrefPositions;

    void Start() override;

    // The whole entrance; it ends a moment after the last button set off.
    Sequence MoveButoons();

private:
    void FlyIn(SceneObject& button, std::size_t index);
};

// "MenuAnim" (fields AllButtons, AllrefPositions).
void RegisterMenuAnim(ControllerRegistry& registry);

}  // namespace meadow
