#pragma once
// The picture files a scene may show: those of every object of the current
// scene and of the objects kept across scenes, shown or not. When a scene
// has loaded, the renderer lets go of every decoded picture not among them.

#include <functional>
#include <set>
#include <string>

#include "platform/scene/scene_manager.h"

namespace meadow {

std::set<std::string, std::less<>> PicturesInUse(const SceneManager& scenes);

}  // namespace meadow
