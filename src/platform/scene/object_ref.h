#pragma once
// A reference to a scene object that knows when the object is gone.
// Tweens, delayed removals and game code that keeps an object across frames
// hold one of these instead of a bare pointer: a destroyed object reads as
// null rather than as freed memory.

#include <memory>

namespace meadow {

class SceneObject;

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(SceneObject* object);  // NOLINT: converting on purpose

    SceneObject* get() const { return alive_.expired() ? nullptr : object_; }
    SceneObject* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool Refers(const SceneObject* object) const { return object && get() == object; }
    // Whether both refer to the same object, even after it is gone.
    bool SameAs(const ObjectRef& other) const {
        return object_ && object_ == other.object_ && !alive_.owner_before(other.alive_) &&
               !other.alive_.owner_before(alive_);
    }

private:
    SceneObject* object_ = nullptr;
    std::weak_ptr<void> alive_;
};

}  // namespace meadow
