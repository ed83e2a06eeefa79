#include "platform/host/scene_picture_files.h"

#include <algorithm>

#include "platform/app/app_services.h"
#include "platform/audio/recording_mixer.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_definition.h"
#include "platform/engine/recording_renderer.h"
#include "platform/scene/scene_builder.h"
#include "platform/store/memory_store.h"

namespace meadow {
namespace {

void AddPictures(const SceneObject& object, std::vector<std::string>& files) {
    if (object.image && object.image->picture &&
        std::find(files.begin(), files.end(), object.image->picture->file) == files.end())
        files.push_back(object.image->picture->file);
    for (std::size_t i = 0; i < object.child_count(); ++i) AddPictures(*object.child(i), files);
}

}  // namespace

std::vector<std::string> ScenePictureFiles(const GameDefinition& game, const std::string& scene) {
    if (!game.scenes || !game.controllers) return {};
    // The scene is only built, never started: its controllers are made and
    // dropped with this engine of nothing, which draws, plays and keeps
    // nothing, and says nothing (the real load reports the scene).
    Log quiet([](LogLevel, std::string_view) {});
    RecordingMixer mixer([] { return 0.0; }, quiet);
    RecordingRenderer renderer;
    MemoryStore store;
    AppServices app(quiet, 0);
    Engine engine({quiet, mixer, renderer, store, app, *game.scenes, *game.controllers});
    SceneBuilder builder(engine, scene);
    std::string error;
    if (!game.scenes->Build(scene, builder, error)) return {};
    const std::unique_ptr<Scene> built = builder.Take();
    std::vector<std::string> files;
    for (const auto& root : built->roots()) AddPictures(*root, files);
    return files;
}

}  // namespace meadow
