#pragma once
// Scenes for tests of the menus: the game's own scene files over the media
// the build generated, and small scenes written in code for what a test
// stands in for (a boot scene leaving the audio objects behind, a bare board
// with a navigation controller). Run from the build folder.

#include <functional>
#include <map>
#include <string>

#include "platform/app/log.h"
#include "platform/loader/media_catalogue.h"
#include "platform/loader/scene_file_source.h"
#include "platform/scene/scene_builder.h"

namespace meadow::testing {

// The generated media of the build (empty, after a logged warning, when the
// build has not made it).
inline MediaCatalogue GeneratedMedia(Log& log) {
    std::string error;
    auto media = MediaCatalogue::FromManifestFile("media/media.json", log, error);
    return media ? std::move(*media) : MediaCatalogue{};
}

class MenuSceneSource : public SceneSource {
public:
    using Script = std::function<void(SceneBuilder&)>;

    MenuSceneSource(const MediaCatalogue& media, const ControllerRegistry& registry, Log& log)
        : files_("scenes", media, registry, log) {}

    // A scene written in code; it takes the place of a file of that name.
    void Add(std::string name, Script script) { scripts_[std::move(name)] = std::move(script); }

    bool Build(const std::string& name, SceneBuilder& builder, std::string& error) override {
        if (auto it = scripts_.find(name); it != scripts_.end()) {
            it->second(builder);
            return true;
        }
        return files_.Build(name, builder, error);
    }

private:
    SceneFileSource files_;
    std::map<std::string, Script> scripts_;
};

}  // namespace meadow::testing
