#pragma once
// The picture files a scene shows, read from the scene itself before any
// window opens: a window host decodes them while SDL and the window start,
// so the first frame need not wait for its largest picture.

#include <string>
#include <vector>

namespace meadow {

struct GameDefinition;

// Every picture file the objects of `scene` name, shown at once or not, in
// the order of the objects. Empty when the scene cannot be built (the real
// load says why).
std::vector<std::string> ScenePictureFiles(const GameDefinition& game, const std::string& scene);

}  // namespace meadow
