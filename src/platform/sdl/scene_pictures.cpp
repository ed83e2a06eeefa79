/*
 * Collects picture files by walking each root's object tree into one set, so a file shared by
 * several objects appears once.
 */
#include "platform/sdl/scene_pictures.h"

#include "platform/scene/scene_object.h"

namespace meadow {
namespace {

void AddPictures(const SceneObject& object, std::set<std::string, std::less<>>& files) {
    // An object without a picture adds nothing, but its children are still visited.
    if (object.image && object.image->picture) files.insert(object.image->picture->file);
    for (std::size_t i = 0; i < object.child_count(); ++i) AddPictures(*object.child(i), files);
}

}  // namespace

std::set<std::string, std::less<>> PicturesInUse(const SceneManager& scenes) {
    std::set<std::string, std::less<>> files;
    for (const SceneObject* root : scenes.roots()) AddPictures(*root, files);
    return files;
}

}  // namespace meadow
