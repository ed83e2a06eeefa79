#pragma once
// What the window shows when the game is started while another copy of it
// is open on the same data folder (a double click on the menu entry starts
// two): a friendly page saying so, with one button that closes this copy.
// It never touches the child's progress, which the copy already open keeps.

#include "platform/app/text_table.h"
#include <string>
#include <string_view>

#include "platform/scene/scene_builder.h"

namespace meadow {

// Brackets keep it apart from every scene file's name, as for the error screen.
inline constexpr const char* kAlreadyOpenScene = "(already open)";
inline constexpr std::string_view kAlreadyOpenTitle = for_translators::Tr("Hello!");
inline constexpr std::string_view kAlreadyOpenLine = for_translators::Tr("Memory Meadow is already open in another window.");

// Adds the screen to `scenes`; `place` is where the other copy keeps the
// progress, in small print for the grown-up.
void AddAlreadyOpenScreen(ScriptedSceneSource& scenes, std::string place);

}  // namespace meadow
