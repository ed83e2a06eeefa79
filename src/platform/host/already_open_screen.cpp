/*
 * Registers a closing screen whose builder owns its copy of the place, so the text is still there
 * whenever the scene is built; the small print is translated then, through that engine's texts.
 */
#include "platform/host/already_open_screen.h"

#include <utility>

#include "platform/engine/error_screen.h"
#include "platform/engine/texts.h"
#include "platform/scene/scene_builder.h"

namespace meadow {

void AddAlreadyOpenScreen(ScriptedSceneSource& scenes, std::string place) {
    scenes.Add(kAlreadyOpenScene, [place = std::move(place)](SceneBuilder& b) {
        BuildClosingScreen(b, kAlreadyOpenTitle, kAlreadyOpenLine,
                           Texts::Of(b.engine())
                               .Tr("Play on in the other window: one copy of the game at a time keeps the "
                                   "progress ({}).",
                                   place));
    });
}

}  // namespace meadow
