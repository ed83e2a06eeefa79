/*
 * Keeps a tree in which a parent owns its children and each child points back through parent_.
 * AddChild and DetachChild change both sides of that link together, and the climbs for activity,
 * ancestry and world placement end only because no object can become its own ancestor. World
 * placement is worked out on each call, not stored.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/audio/audio_source.h"
#include "platform/scene/controller.h"

namespace meadow {

ObjectRef::ObjectRef(SceneObject* object) : object_(object) {
    if (object) alive_ = object->alive_;
}

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

// Controllers go first: their destructors may still look at the object.
SceneObject::~SceneObject() {
    // Members are destroyed in reverse order of declaration, so left to that, alive_ would go
    // before the controllers.
    controllers_.clear();
    children_.clear();
}

bool SceneObject::active_in_hierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

SceneObject* SceneObject::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

SceneObject& SceneObject::AddChild(std::unique_ptr<SceneObject>&& child) {
    if (!child) throw std::invalid_argument("no object to add under \"" + name_ + "\"");
    // Checked before anything moves, so a throw leaves the caller's pointer intact. The climb
    // starts at this object, so its cost is the depth here, not the size of the child's subtree.
    if (child.get() == this || IsDescendantOf(*child))
        throw std::invalid_argument("object \"" + child->name_ + "\" cannot go under \"" + name_ +
                                    "\", which is part of it");
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

std::unique_ptr<SceneObject> SceneObject::DetachChild(const SceneObject& child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<SceneObject> detached = std::move(*it);
    children_.erase(it);
    detached->parent_ = nullptr;
    return detached;
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (SceneObject* found = c->FindDescendant(name)) return found;
    }
    return nullptr;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

Transform2D SceneObject::world_transform() const {
    // A child at x 3 under a root at x 10 with scale 2 and no rotation lands at x 16.
    return parent_ ? parent_->world_transform().Compose(local_) : local_;
}

void SceneObject::set_world_position(Vec3 world) {
    // Undoes the parent's transform only, since local_.position is measured in the parent's space:
    // with that same root, world x 16 gives back 3.
    local_.position = parent_ ? parent_->world_transform().Unapply(world) : world;
}

void SceneObject::SetAudioSource(std::unique_ptr<AudioSource> source) { audio_ = std::move(source); }

Controller& SceneObject::AttachController(std::unique_ptr<Controller> controller) {
    controllers_.push_back(std::move(controller));
    return *controllers_.back();
}

std::unique_ptr<SceneObject> SceneObject::Clone() const {
    auto copy = std::make_unique<SceneObject>(name_);
    copy->tag_ = tag_;
    copy->active_ = active_;
    copy->local_ = local_;
    copy->image = image;
    copy->button = button;
    copy->text = text;
    copy->animator = animator;
    copy->layout = layout;
    // The copy has no parent yet and an alive_ of its own, so references to the original do not
    // follow it.
    for (auto& c : children_) copy->AddChild(c->Clone());
    return copy;
}

}  // namespace meadow
