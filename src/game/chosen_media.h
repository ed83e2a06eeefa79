#pragma once
// The media a scene needs because of what the child chose: a board shows
// the pictures of the chosen set and speaks their names. A host that fetches
// media as it is needed (the browser) asks for these before the scene opens;
// what every visit of a scene needs is known from its scene file alone.

#include <string>
#include <vector>

namespace meadow {

// The files (as the media catalogue names them) of the chosen set's
// pictures, covers, spoken names and calls for a board; nothing for other scenes,
// or when no set is chosen.
std::vector<std::string> ChosenMediaFor(const std::string& scene);

}  // namespace meadow
