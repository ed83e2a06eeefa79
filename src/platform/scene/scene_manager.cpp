#include "platform/scene/scene_manager.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/texts.h"

namespace meadow {

SceneManager::SceneManager(Engine& engine, SceneSource& source, Log& log)
    : engine_(engine), source_(source), log_(log), scene_(std::make_unique<Scene>("")) {}

SceneManager::~SceneManager() {
    // Controllers may look at their objects and the engine while they go:
    // end every sequence first, then free the trees.
    RetireRoots(scene_->roots());
    RetireRoots(persistent_);
    CollectDestroyed();
}

void SceneManager::RequestLoad(std::string name) {
    if (home_scene_.empty()) home_scene_ = name;
    if (name == pending_) return;
    pending_ = std::move(name);
    pending_afresh_ = false;
}

void SceneManager::RequestHomeAfresh() {
    if (home_scene_.empty()) return;
    RequestLoad(home_scene_);
    pending_afresh_ = true;
}

void SceneManager::set_failure_screen(std::string name, FailureScreen build) {
    failure_screen_name_ = std::move(name);
    failure_screen_ = std::move(build);
}

bool SceneManager::ApplyPendingLoad() {
    if (pending_.empty()) return false;
    const std::string name = std::exchange(pending_, {});
    const bool afresh = std::exchange(pending_afresh_, false);
    CollectDestroyed();

    SceneBuilder builder(engine_, name);
    std::string error;
    if (!source_.Build(name, builder, error)) {
        last_load_error_ = "scene \"" + name + "\" could not be loaded: " + error;
        // Whatever keeps asking for a broken scene, it is said once.
        if (last_failed_scene_ != name) log_.Error(last_load_error_);
        last_failed_scene_ = name;
        if (!failure_screen_) return false;
        builder.Take().reset();  // nothing half-built lives on beside the failure screen
        ShowFailureScreen(name);
        return true;
    }
    last_failed_scene_.clear();
    last_load_error_.clear();
    if (afresh) RetireRoots(persistent_);
    showing_failure_screen_ = false;
    Install(builder);
    return true;
}

void SceneManager::ShowFailureScreen(const std::string& failed) {
    SceneBuilder screen(engine_, failure_screen_name_);
    failure_screen_(screen, FailedLoad{failed, last_load_error_, failed == home_scene_});
    RetireSoundlessPersistent();
    showing_failure_screen_ = true;
    Install(screen);
}

// Only sound has a reason to outlive a screen that failed to come: a
// persistent object without any is a cover that was waiting for the failed
// scene (a fade), and it would hide the failure screen for ever.
void SceneManager::RetireSoundlessPersistent() {
    std::vector<std::unique_ptr<SceneObject>> kept;
    std::vector<std::unique_ptr<SceneObject>> dropped;
    for (auto& root : persistent_) {
        bool sounds = false;
        VisitTree(*root, [&](SceneObject& o) { sounds = sounds || o.audio() != nullptr; });
        (sounds ? kept : dropped).push_back(std::move(root));
    }
    persistent_ = std::move(kept);
    RetireRoots(dropped);
}

void SceneManager::Install(SceneBuilder& builder) {
    RetireRoots(scene_->roots());
    CollectDestroyed();
    scene_ = builder.Take();
    // Scenes are written in English; the child reads them in the chosen
    // language from the first frame on.
    for (const auto& root : scene_->roots()) Texts::Of(engine_).TranslateLabels(*root);
    // Laid out for the window before any controller looks at a place.
    engine_.LayOutScene();

    // A creation or start step may remove objects; their controllers are
    // skipped (their memory lives until the next collection, after this).
    const std::vector<Controller*> created = builder.controllers();
    for (Controller* c : created)
        if (!c->object().destroyed()) c->OnCreate();
    scene_loaded_.Send(scene_->name());
    for (Controller* c : created)
        if (!c->object().destroyed()) c->Start();

    for (SceneObject* root : roots())
        VisitTree(*root, [this](SceneObject& o) {
            if (o.animator && !o.animator->autoplay.empty() && !IsPersistent(o))
                engine_.FireTrigger(o, o.animator->autoplay);
            if (o.audio() && o.audio()->play_on_start()) {
                o.audio()->set_play_on_start(false);  // once, even for an object that lives on
                o.audio()->Play();
            }
        });
}

const std::string& SceneManager::active_scene_name() const { return scene_->name(); }

SceneObject* SceneManager::Find(std::string_view name) const {
    for (SceneObject* root : roots()) {
        if (root->name() == name) return root;
        if (SceneObject* found = root->FindDescendant(name)) return found;
    }
    return nullptr;
}

static SceneObject& RootOf(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent()) root = root->parent();
    return *root;
}

void SceneManager::MakePersistent(SceneObject& object) {
    SceneObject& root = RootOf(object);
    auto& roots = scene_->roots();
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == &root; });
    if (it == roots.end()) return;  // already persistent, or not in the game
    persistent_.push_back(std::move(*it));
    roots.erase(it);
}

bool SceneManager::IsPersistent(const SceneObject& object) const {
    const SceneObject* root = &object;
    while (root->parent()) root = root->parent();
    return std::any_of(persistent_.begin(), persistent_.end(), [&](auto& r) { return r.get() == root; });
}

// Ends everything that lives on the tree: sequences of its controllers,
// tweens, references. Memory stays until CollectDestroyed.
void SceneManager::RetireTree(SceneObject& root) {
    VisitTree(root, [this](SceneObject& o) {
        for (std::size_t i = 0; i < o.controller_count(); ++i) {
            Controller* c = o.controller(i);
            c->OnDestroy();
            engine_.scheduler().StopAll(c);
        }
        engine_.tweens().Kill(o);
        o.MarkDestroyed();
    });
}

void SceneManager::RetireRoots(std::vector<std::unique_ptr<SceneObject>>& roots) {
    for (auto& root : roots) RetireTree(*root);
    for (auto& root : roots) graveyard_.push_back(std::move(root));
    roots.clear();
}

void SceneManager::ForgetRoot(SceneObject& root, std::vector<std::unique_ptr<SceneObject>>& from) {
    auto it = std::find_if(from.begin(), from.end(), [&](auto& r) { return r.get() == &root; });
    if (it == from.end()) return;
    graveyard_.push_back(std::move(*it));
    from.erase(it);
}

void SceneManager::Destroy(SceneObject& object) {
    if (object.destroyed()) return;
    RetireTree(object);
    if (SceneObject* parent = object.parent()) {
        graveyard_.push_back(parent->DetachChild(object));
        return;
    }
    ForgetRoot(object, scene_->roots());
    ForgetRoot(object, persistent_);
}

void SceneManager::DestroyAfter(SceneObject& object, double seconds) {
    delayed_.push_back({object.ref(), engine_.clock().now() + std::max(0.0, seconds)});
}

void SceneManager::ProcessDelayedDestroys() {
    std::vector<ObjectRef> due;
    std::erase_if(delayed_, [&](const DelayedDestroy& d) {
        if (!d.object) return true;
        if (!engine_.clock().Reached(d.time)) return false;
        due.push_back(d.object);
        return true;
    });
    for (auto& ref : due)
        if (SceneObject* o = ref.get()) Destroy(*o);
}

double SceneManager::next_delayed_destroy() const {
    double next = -1;
    for (const DelayedDestroy& d : delayed_)
        if (d.object && (next < 0 || d.time < next)) next = d.time;
    return next;
}

void SceneManager::CollectDestroyed() {
    // Freeing may destroy controllers that remove more objects; loop until
    // nothing is left.
    while (!graveyard_.empty()) {
        auto doomed = std::move(graveyard_);
        graveyard_.clear();
        doomed.clear();
    }
}

SceneObject& SceneManager::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_unique<SceneObject>(std::move(name));
    if (parent) return parent->AddChild(std::move(object));
    scene_->roots().push_back(std::move(object));
    return *scene_->roots().back();
}

SceneObject& SceneManager::Instantiate(const SceneObject& prototype, Vec3 world_position, float rotation,
                                       SceneObject* parent) {
    auto copy = prototype.Clone();
    SceneObject* placed = nullptr;
    if (parent) {
        placed = &parent->AddChild(std::move(copy));
    } else {
        scene_->roots().push_back(std::move(copy));
        placed = scene_->roots().back().get();
    }
    placed->set_world_position(world_position);
    placed->set_local_rotation(rotation - (parent ? parent->world_rotation() : 0.f));
    VisitTree(*placed, [this](SceneObject& o) {
        if (o.animator && !o.animator->autoplay.empty()) engine_.FireTrigger(o, o.animator->autoplay);
    });
    return *placed;
}

Controller& SceneManager::AddController(SceneObject& object, std::unique_ptr<Controller> controller,
                                        std::string type_name) {
    controller->Attach(object, engine_, std::move(type_name));
    Controller& added = object.AttachController(std::move(controller));
    added.OnCreate();
    if (!object.destroyed()) added.Start();
    return added;
}

std::vector<SceneObject*> SceneManager::roots() const {
    std::vector<SceneObject*> out;
    for (auto& r : scene_->roots()) out.push_back(r.get());
    for (auto& r : persistent_) out.push_back(r.get());
    return out;
}

std::vector<Controller*> SceneManager::controllers() const {
    std::vector<Controller*> out;
    for (SceneObject* root : roots())
        VisitTree(*root, [&](SceneObject& o) {
            for (std::size_t i = 0; i < o.controller_count(); ++i) out.push_back(o.controller(i));
        });
    return out;
}

}  // namespace meadow
