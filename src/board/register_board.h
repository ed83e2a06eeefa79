#pragma once
// The board's controller types, under the names the board scenes use.

namespace meadow {

class ControllerRegistry;

// Registers "GameController" with its designer fields and commands.
void RegisterBoardControllers(ControllerRegistry& registry);

}  // namespace meadow
