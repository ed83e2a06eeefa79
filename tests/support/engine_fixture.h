#pragma once
// A headless engine with scenes written in code, for tests of the engine
// itself and of controllers.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/scene_builder.h"

namespace meadow::testing {

// Writes down what happens to it, in order, into a shared list.
class ProbeController : public Controller {
public:
    std::vector<std::string>* events = nullptr;
    std::string label;

    void OnCreate() override { Note("create"); }
    void Start() override { Note("start"); }
    void OnDestroy() override { Note("destroy"); }
    void Note(const std::string& what) {
        if (events) events->push_back(label + " " + what);
    }
};

// A plain image object, `size` world units square.
inline SceneObject& AddImage(SceneBuilder& b, std::string name, Vec3 at, float size = 1.f,
                             SceneObject* parent = nullptr) {
    SceneObject& o = b.AddObject(std::move(name), parent);
    o.set_local_position(at);
    o.image = Image{};
    o.image->width = o.image->height = size;
    return o;
}

inline SceneObject& AddButton(SceneBuilder& b, std::string name, Vec3 at, std::function<void()> on_tap,
                              float size = 1.f) {
    SceneObject& o = AddImage(b, std::move(name), at, size);
    o.button = Button{true, "test", std::move(on_tap)};
    return o;
}

struct EngineFixture {
    // Before the driver: controllers may still write here as it goes.
    std::vector<std::string> events;
    ScriptedSceneSource scenes;
    ControllerRegistry registry;
    std::unique_ptr<HeadlessDriver> driver;

    HeadlessDriver& Driver() {
        if (!driver) driver = std::make_unique<HeadlessDriver>(scenes, registry);
        return *driver;
    }
    Engine& engine() { return Driver().engine(); }
};

}  // namespace meadow::testing
