#pragma once
// The screen shown when a scene cannot be opened. It is built here, in
// code, so no damaged file can break it as well: a calm plain page, a short
// line for the child and the grown-up, the logged error in small print for
// whoever mends the files, and one big button. The button goes back to the
// start-up scene, or closes the game when the start-up scene itself is the
// broken one (there is nowhere else to go).

#include "platform/app/text_table.h"
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/scene/scene_manager.h"

namespace meadow {

// The screen's scene name. Scene files cannot have brackets in their
// names, so no scene of the game can ever be taken for it.
inline constexpr const char* kErrorScreenScene = "(error screen)";
// The friendly words, in two lines of their own sizes.
// In English; the page shows them in the chosen language.
inline constexpr std::string_view kErrorScreenTitle = for_translators::Tr("Oops!");
inline constexpr std::string_view kErrorScreenLine = for_translators::Tr("This part of the game could not be opened.");
// The button's name: Escape presses a "Btn_Back" like on any screen, but
// never a button that ends the game.
inline constexpr const char* kErrorScreenBackButton = "Btn_Back";
inline constexpr const char* kErrorScreenQuitButton = "Btn_Quit";

void BuildErrorScreen(SceneBuilder& builder, const FailedLoad& failure);

// The same calm page with other words, for a game that cannot go on for a
// reason that is nobody's fault: the title, the line, the small print, and
// the button that closes the game.
void BuildClosingScreen(SceneBuilder& builder, std::string_view title, std::string_view line,
                        std::string_view small_print);

// The text broken at spaces into lines of at most `width` characters (a
// longer word is cut), with control characters and broken UTF-8 from a
// damaged file made harmless. Beyond `max_lines` lines the last one ends
// with "...".
std::string WrapForScreen(std::string_view text, std::size_t width, std::size_t max_lines);

}  // namespace meadow
