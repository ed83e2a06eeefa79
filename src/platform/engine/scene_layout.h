#pragma once
// Lays a scene out for the window: every object with a layout takes the
// placement of the window's shape, moved by its anchor and grown if it is a
// control that grows; a covering image grows until it reaches every edge of
// the window. The engine runs it as a scene starts and whenever the window
// changes shape; controllers that arrange their objects themselves (the
// board's cards) hear of the change afterwards (Engine::view_changed).

namespace meadow {

class SceneObject;
struct ViewArea;

// The object and its whole subtree, switched on or not, parents first: a
// covering image is sized where its parent has just been placed.
void LayOutTree(SceneObject& root, const ViewArea& view);

}  // namespace meadow
