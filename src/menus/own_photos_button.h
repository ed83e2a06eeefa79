#pragma once
// The family's photos on "Pick your pictures!": a set like the others once
// the family has added as many photos as the chosen board has pairs, and
// until then greyed, not pressable, with a small count of the photos still
// missing for the grown-up who adds them.

#include <string>

#include "platform/scene/controller.h"

namespace meadow {

class ControllerRegistry;

class OwnPhotosButton : public Controller {
public:
    // The set's button, and the small count on it (optional).
    SceneObject* Button = nullptr;
    SceneObject* MissingCount = nullptr;

    void Start() override;
};

// How many pairs the board scene deals; 0 for a scene that is no board.
int PairsOnBoard(const std::string& board_scene);

void RegisterOwnPhotosButton(ControllerRegistry& registry);

}  // namespace meadow
