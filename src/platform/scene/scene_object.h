#pragma once
// A named object of a scene: a transform in a tree, optional components, and
// the controllers attached to it. Children are owned by their parent; root
// objects by their scene (or by the scene manager once made persistent).

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/components.h"
#include "platform/scene/layout.h"
#include "platform/scene/object_ref.h"
#include "platform/scene/transform.h"

namespace meadow {

class AudioSource;
class Controller;

class SceneObject {
public:
    explicit SceneObject(std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }

    bool active_self() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    // Active itself and every ancestor active: only such objects are drawn,
    // take taps or run their drawing passes.
    bool active_in_hierarchy() const;

    // Tree.
    SceneObject* parent() const { return parent_; }
    std::size_t child_count() const { return children_.size(); }
    SceneObject* child(std::size_t index) const;
    // Takes the child (with its subtree) at the end of the children. An
    // object can never become its own ancestor: a child whose subtree holds
    // this object is refused with std::invalid_argument and stays with the
    // caller, since a loop in the tree would own itself and never end. A
    // null child is refused the same way.
    SceneObject& AddChild(std::unique_ptr<SceneObject>&& child);
    std::unique_ptr<SceneObject> DetachChild(const SceneObject& child);
    // The first descendant of that name, depth first in child order.
    SceneObject* FindDescendant(std::string_view name) const;
    bool IsDescendantOf(const SceneObject& ancestor) const;

    // Transform, local to the parent.
    Vec3 local_position() const { return local_.position; }
    void set_local_position(Vec3 p) { local_.position = p; }
    Vec3 local_scale() const { return local_.scale; }
    void set_local_scale(Vec3 s) { local_.scale = s; }
    float local_rotation() const { return local_.rotation; }
    void set_local_rotation(float degrees) { local_.rotation = degrees; }
    const Transform2D& local_transform() const { return local_; }

    // World transform, through every ancestor.
    Transform2D world_transform() const;
    Vec3 world_position() const { return world_transform().position; }
    void set_world_position(Vec3 world);
    float world_rotation() const { return world_transform().rotation; }

    // Components.
    std::optional<Image> image;
    std::optional<Button> button;
    std::optional<TextLabel> text;
    std::optional<Animator> animator;
    std::optional<Layout> layout;
    AudioSource* audio() const { return audio_.get(); }
    void SetAudioSource(std::unique_ptr<AudioSource> source);

    // Controllers, in the order they were attached.
    std::size_t controller_count() const { return controllers_.size(); }
    Controller* controller(std::size_t index) const { return controllers_[index].get(); }
    Controller& AttachController(std::unique_ptr<Controller> controller);
    template <class C>
    C* FindController() const {
        for (auto& c : controllers_)
            if (auto* typed = dynamic_cast<C*>(c.get())) return typed;
        return nullptr;
    }

    // A copy of this object and its subtree: transform, components and
    // children. Audio sources and controllers belong to a live scene and are
    // not copied; templates carry pictures, texts and animations.
    std::unique_ptr<SceneObject> Clone() const;

    ObjectRef ref() { return ObjectRef(this); }
    bool destroyed() const { return alive_ == nullptr; }

private:
    friend class ObjectRef;
    friend class SceneManager;

    // Called by the scene manager when the object leaves the game; every
    // ObjectRef to it reads as null from then on.
    void MarkDestroyed() { alive_.reset(); }

    std::string name_;
    std::string tag_;
    bool active_ = true;
    Transform2D local_;
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::unique_ptr<AudioSource> audio_;
    std::vector<std::unique_ptr<Controller>> controllers_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

// Visits an object and its subtree depth first, parents before children.
template <class F>
void VisitTree(SceneObject& root, F&& visit) {
    visit(root);
    for (std::size_t i = 0; i < root.child_count(); ++i) VisitTree(*root.child(i), visit);
}

// Visits the objects that are switched on, with every parent switched on, in
// drawing order: what a child can see.
template <class F>
void VisitActive(SceneObject& root, F&& visit) {
    if (!root.active_self()) return;
    visit(root);
    for (std::size_t i = 0; i < root.child_count(); ++i) VisitActive(*root.child(i), visit);
}

}  // namespace meadow
