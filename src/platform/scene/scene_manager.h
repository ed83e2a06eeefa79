#pragma once
// Holds the current scene and the persistent objects, loads scenes by name
// at the start of a frame, finds, copies and removes objects.
//
// Removal is immediate for the game (the object is out of the tree, its
// references read null, its controllers' sequences end), but its memory is
// freed only at a safe point of the frame, so a routine that removes its own
// object can finish the step it is in.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app/log.h"
#include "platform/app/notice.h"
#include "platform/scene/controller.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_builder.h"

namespace meadow {

class Engine;

// A scene that could not be built, as the screen shown instead sees it.
struct FailedLoad {
    std::string scene;
    std::string error;       // the logged line
    bool home_scene = false; // the start-up scene itself failed
};
using FailureScreen = std::function<void(SceneBuilder&, const FailedLoad&)>;

class SceneManager {
public:
    SceneManager(Engine& engine, SceneSource& source, Log& log);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // Asks for the scene to replace the current one at the start of the next
    // frame. A request for the scene already pending is ignored; a request
    // for another scene replaces the pending one (the latest wins).
    void RequestLoad(std::string name);
    bool has_pending_load() const { return !pending_.empty(); }
    const std::string& pending_load() const { return pending_; }

    // Asks for the start-up scene (the first scene ever asked for) afresh,
    // as the way back from a scene that failed. Once it has built, the
    // persistent objects go too: the start-up scene makes its own (the
    // music), and keeping the old ones would play everything twice.
    void RequestHomeAfresh();

    // Builds the screen shown in place of a scene that failed to build.
    // Without one, a failed load leaves the current scene in place.
    void set_failure_screen(std::string name, FailureScreen build);

    // The frame's first step. Builds the pending scene; if that succeeds,
    // removes every object of the current scene that is not persistent,
    // installs the new one, runs every creation step, sends the scene-loaded
    // notice, then runs every start step. A scene that fails to build is
    // logged once and replaced, the same way, by the failure screen; only
    // the persistent objects that carry sound stay with it (a cover that
    // waited for the failed scene would hide the screen for ever). Returns
    // whether a scene was installed.
    bool ApplyPendingLoad();
    // The line logged for the last failed load, naming the file and the
    // object; empty once a scene has loaded.
    const std::string& last_load_error() const { return last_load_error_; }
    // Whether the failure screen is the current scene.
    bool showing_failure_screen() const { return showing_failure_screen_; }

    const std::string& active_scene_name() const;
    // Sent with the loaded scene's name, before its start steps.
    Notice<const std::string&>& scene_loaded() { return scene_loaded_; }

    // The first object of that name, active or not, among the current
    // scene's objects (depth first in tree order) and then the persistent
    // ones.
    SceneObject* Find(std::string_view name) const;

    // Keeps the object's whole tree (from its root) across scene changes.
    void MakePersistent(SceneObject& object);
    bool IsPersistent(const SceneObject& object) const;

    void Destroy(SceneObject& object);
    void DestroyAfter(SceneObject& object, double seconds);
    // Runs the removals whose delay has passed by the clock (frame step 3).
    void ProcessDelayedDestroys();
    // The earliest moment a delayed removal falls due, or a negative value.
    double next_delayed_destroy() const;
    // Frees what was removed. Called where no game code is on the stack.
    void CollectDestroyed();

    // A new, empty object of the current scene.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A copy of a template at a world position and rotation, under the
    // parent if one is given, else at the root of the current scene. Its
    // animation's autoplay trigger fires at once.
    SceneObject& Instantiate(const SceneObject& prototype, Vec3 world_position, float rotation = 0,
                             SceneObject* parent = nullptr);

    // Attaches a controller to a live object; its creation and start steps
    // run at once, in this call.
    Controller& AddController(SceneObject& object, std::unique_ptr<Controller> controller,
                              std::string type_name);
    template <class C>
    C& AddController(SceneObject& object, std::string type_name) {
        auto controller = std::make_unique<C>();
        C& typed = *controller;
        AddController(object, std::move(controller), std::move(type_name));
        return typed;
    }

    // Roots in drawing order: the current scene's, then the persistent ones.
    std::vector<SceneObject*> roots() const;
    // Every live controller, in tree order of `roots()`.
    std::vector<Controller*> controllers() const;
    std::size_t persistent_count() const { return persistent_.size(); }

private:
    void Install(SceneBuilder& builder);
    void ShowFailureScreen(const std::string& failed);
    void RetireSoundlessPersistent();
    void ForgetRoot(SceneObject& root, std::vector<std::unique_ptr<SceneObject>>& into);
    void RetireTree(SceneObject& root);
    void RetireRoots(std::vector<std::unique_ptr<SceneObject>>& roots);

    Engine& engine_;
    SceneSource& source_;
    Log& log_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<SceneObject>> persistent_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    struct DelayedDestroy {
        ObjectRef object;
        double time;
    };
    std::vector<DelayedDestroy> delayed_;
    std::string pending_;
    bool pending_afresh_ = false;
    std::string home_scene_;
    std::string failure_screen_name_;
    FailureScreen failure_screen_;
    bool showing_failure_screen_ = false;
    std::string last_load_error_;
    std::string last_failed_scene_;
    Notice<const std::string&> scene_loaded_;
};

}  // namespace meadow
