/*
 * Assembles a scene piece by piece: the builder owns the new Scene, places objects in its tree and
 * gives them audio sources and controllers. A scripted source finds its build function by scene
 * name and runs it on the builder.
 */
#include "platform/scene/scene_builder.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"

namespace meadow {

SceneBuilder::SceneBuilder(Engine& engine, std::string scene_name)
    : engine_(engine), scene_(std::make_unique<Scene>(std::move(scene_name))) {}

SceneObject& SceneBuilder::AddObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    // The parent owns its child; only an object without a parent joins the scene's roots.
    if (parent) return parent->AddChild(std::move(object));
    scene_->roots().push_back(std::move(object));
    return *scene_->roots().back();
}

AudioSource& SceneBuilder::AddAudioSource(SceneObject& object) {
    auto source = std::make_unique<AudioSource>(engine_.mixer());
    engine_.mixer().NameChannel(source->channel(), object.name());
    AudioSource& added = *source;
    object.SetAudioSource(std::move(source));
    return added;
}

Controller& SceneBuilder::AddController(SceneObject& object, const ControllerType& type) {
    auto controller = type.create();
    Controller& added = *controller;
    Adopt(object, std::move(controller), type.name);
    return added;
}

void SceneBuilder::Adopt(SceneObject& object, std::unique_ptr<Controller> controller, std::string type_name) {
    controller->Attach(object, engine_, std::move(type_name));
    // The plain pointer is noted before the move below empties `controller`; the object is the
    // owner from then on, and Attach has already given the controller its object and engine.
    controllers_.push_back(controller.get());
    object.AttachController(std::move(controller));
}

bool ScriptedSceneSource::Build(const std::string& name, SceneBuilder& builder, std::string& error) {
    auto it = scripts_.find(name);
    if (it == scripts_.end()) {
        error = "no scene named \"" + name + "\"";
        return false;
    }
    it->second(builder);
    return true;
}

}  // namespace meadow
