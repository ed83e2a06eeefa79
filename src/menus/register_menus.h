#pragma once
// The menu screens' controller types, under the names their scene files use.

namespace meadow {

class ControllerRegistry;

// "ButtonAnimation" (fields MoveFrom, AllButtons, LevelButtons).
void RegisterMenus(ControllerRegistry& registry);

}  // namespace meadow
