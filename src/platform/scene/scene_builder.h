#pragma once
// Puts a new scene together: its objects, their audio sources and their
// controllers, remembering the order in which controllers were attached
// (the order of their creation and start steps). Scene files and tests both
// build scenes through it.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/controller.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/scene.h"

namespace meadow {

class AudioSource;
class Engine;

class SceneBuilder {
public:
    SceneBuilder(Engine& engine, std::string scene_name);

    Engine& engine() const { return engine_; }
    const std::string& scene_name() const { return scene_->name(); }

    // A new object at the end of the parent's children (or of the roots).
    SceneObject& AddObject(std::string name, SceneObject* parent = nullptr);
    AudioSource& AddAudioSource(SceneObject& object);
    Controller& AddController(SceneObject& object, const ControllerType& type);
    template <class C>
    C& AddController(SceneObject& object, std::string type_name) {
        auto controller = std::make_unique<C>();
        C& typed = *controller;
        Adopt(object, std::move(controller), std::move(type_name));
        return typed;
    }

    const std::vector<Controller*>& controllers() const { return controllers_; }
    std::unique_ptr<Scene> Take() { return std::move(scene_); }

private:
    void Adopt(SceneObject& object, std::unique_ptr<Controller> controller, std::string type_name);

    Engine& engine_;
    std::unique_ptr<Scene> scene_;
    std::vector<Controller*> controllers_;
};

// Where scenes come from: scene files, or scenes written in code for tests.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Builds the named scene into the builder. On failure returns false and
    // says why in `error` (naming the file and the object at fault).
    virtual bool Build(const std::string& name, SceneBuilder& builder, std::string& error) = 0;
};

// Scenes made by functions, by name.
class ScriptedSceneSource : public SceneSource {
public:
    using Script = std::function<void(SceneBuilder&)>;
    void Add(std::string name, Script script) { scripts_[std::move(name)] = std::move(script); }
    bool Build(const std::string& name, SceneBuilder& builder, std::string& error) override;

private:
    std::map<std::string, Script> scripts_;
};

}  // namespace meadow
