#pragma once
// One loaded scene: its name and its root objects, in the order they are
// drawn.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/scene_object.h"

namespace meadow {

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    std::vector<std::unique_ptr<SceneObject>>& roots() { return roots_; }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

private:
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace meadow
