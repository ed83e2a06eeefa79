#include "platform/scene/controller.h"

#include "platform/engine/engine.h"
#include "platform/engine/texts.h"

namespace meadow {

// The scene manager stops a controller's sequences before it is destroyed;
// doing it here too keeps a controller that was never attached harmless.
Controller::~Controller() {
    if (engine_) engine_->scheduler().StopAll(this);
}

void Controller::Attach(SceneObject& object, Engine& engine, std::string type_name) {
    object_ = &object;
    engine_ = &engine;
    type_name_ = std::move(type_name);
}

std::string Controller::Translated(std::string_view english, std::span<const std::string> values) const {
    return Texts::Of(engine()).Tr(english, values);
}

void Controller::StartSequence(Sequence sequence) { engine().scheduler().Start(this, std::move(sequence)); }

void Controller::StopAllSequences() { engine().scheduler().StopAll(this); }

}  // namespace meadow
