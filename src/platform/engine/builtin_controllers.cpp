/*
 * Carries out the commands and the timed step of the built-in controllers.
 * RegisterBuiltinControllers ties scene-file names to their fields and methods. PlayClip and
 * LoadScene act when their command is called, and warn and do nothing if something they need is
 * empty. SceneTimer acts by itself: Start turns the listed objects into refs, then runs Act either
 * directly or from a sequence that waits first.
 */
#include "platform/engine/builtin_controllers.h"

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
    // The clip has to be set first, since Play starts whichever clip the source holds. Volume and
    // loop flag remain the source's own, and the source keeps this clip afterwards.
    target->set_clip(clip);
    target->Play();
    // Said once per press at info level: a run watched from outside (a
    // window driven by a script) learns from this line that the tap landed.
    engine().log().Info("PlayClip: playing " + clip->name + " on " + object().name());
}

namespace {

// Keeps the order of the list, which decides the order of presses, and leaves out null entries.
std::vector<ObjectRef> RefsOf(const std::vector<SceneObject*>& objects) {
    std::vector<ObjectRef> refs;
    for (SceneObject* object : objects)
        if (object) refs.push_back(object->ref());
    return refs;
}

}  // namespace

void SceneTimerController::Start() {
    // Act reads only these refs, never the pointer lists, so they must be filled before either way
    // of reaching it. Later changes to show, hide or press have no effect.
    show_refs_ = RefsOf(show);
    hide_refs_ = RefsOf(hide);
    press_refs_ = RefsOf(press);
    // Without a delay Act runs inside Start, so the objects are switched and the buttons pressed
    // before Start returns.
    if (delay <= 0) {
        Act();
        return;
    }
    StartSequence(WaitThenAct());
}

Sequence SceneTimerController::WaitThenAct() {
    co_await Wait{delay};
    Act();
}

void SceneTimerController::Act() {
    const std::string where = "SceneTimer on \"" + object().name() + "\"";
    for (const ObjectRef& ref : show_refs_)
        if (SceneObject* target = ref.get()) target->SetActive(true);
    // Comes after the showing, so an object in both lists is left inactive, and before the
    // presses, so commands find both steps done.
    for (const ObjectRef& ref : hide_refs_)
        if (SceneObject* target = ref.get()) target->SetActive(false);
    for (const ObjectRef& ref : press_refs_) {
        // Read afresh each time: an earlier command may have removed it.
        SceneObject* target = ref.get();
        if (!target) continue;
        if (!target->button || !target->button->on_tap) {
            engine().log().Warning(where + ": \"" + target->name() + "\" has no button command to press");
            continue;
        }
        // Tested when its turn comes, so an earlier command in the list can still enable or
        // disable this button. A refusal skips only this one; the rest are pressed.
        if (!target->button->enabled) {
            engine().log().Warning(where + ": the button of \"" + target->name() + "\" is disabled; not pressed");
            continue;
        }
        auto command = target->button->on_tap;  // the command may replace the button
        command();
    }
}

void LoadSceneController::Load() {
    if (scene.empty()) {
        engine().log().Warning("LoadScene on \"" + object().name() + "\": no scene to load (give \"Scene\")");
        return;
    }
    engine().scenes().RequestLoad(scene);
}

// Scene files refer to these strings, so changing one breaks the scenes that use it, while the C++
// members can be renamed freely. SceneTimer has no command because Start sets it off.
void RegisterBuiltinControllers(ControllerRegistry& registry) {
    registry.Register<PlayClipController>("PlayClip", [](ControllerType::Builder<PlayClipController>& t) {
        t.Field("Clip", &PlayClipController::clip);
        t.Field("Source", &PlayClipController::source);
        t.Command("Play", &PlayClipController::Play);
    });
    registry.Register<SceneTimerController>("SceneTimer", [](ControllerType::Builder<SceneTimerController>& t) {
        t.Field("Delay", &SceneTimerController::delay);
        t.Field("Show", &SceneTimerController::show);
        t.Field("Hide", &SceneTimerController::hide);
        t.Field("Press", &SceneTimerController::press);
    });
    registry.Register<LoadSceneController>("LoadScene", [](ControllerType::Builder<LoadSceneController>& t) {
        t.Field("Scene", &LoadSceneController::scene);
        t.Command("Load", &LoadSceneController::Load);
    });
}

}  // namespace meadow
