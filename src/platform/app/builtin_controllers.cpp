#include "platform/app/builtin_controllers.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/scene_object.h"

namespace meadow {

void PlayClipController::Play() {
    AudioSource* target = source ? source : object().audio();
    const std::string where = "PlayClip on \"" + object().name() + "\"";
    if (!target) {
        engine().log().Warning(where + ": no audio source to play on (give \"Source\" or add audio to the object)");
        return;
    }
    if (!clip) {
        engine().log().Warning(where + ": no clip to play (give \"Clip\")");
        return;
    }
    target->set_clip(clip);
    target->Play();
    // Said once per press at info level: a run watched from outside (a
    // window driven by a script) learns from this line that the tap landed.
    engine().log().Info("PlayClip: playing " + clip->name + " on " + object().name());
}

void RegisterBuiltinControllers(ControllerRegistry& registry) {
    registry.Register<PlayClipController>("PlayClip", [](ControllerType::Builder<PlayClipController>& t) {
        t.Field("Clip", &PlayClipController::clip);
        t.Field("Source", &PlayClipController::source);
        t.Command("Play", &PlayClipController::Play);
    });
}

}  // namespace meadow
