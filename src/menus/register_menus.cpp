#include "menus/register_menus.h"

#include "menus/button_animation.h"
#include "platform/scene/controller_registry.h"

namespace meadow {

void RegisterMenus(ControllerRegistry& registry) {
    registry.Register<ButtonAnimation>("ButtonAnimation", [](ControllerType::Builder<ButtonAnimation>& t) {
        t.Field("MoveFrom", &ButtonAnimation::MoveFrom);
        t.Field("AllButtons", &ButtonAnimation::AllButtons);
        t.Field("LevelButtons", &ButtonAnimation::LevelButtons);
    });
}

}  // namespace meadow
