#include "menus/menu_anim.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/scene/controller_registry.h"

namespace meadow {

namespace {

// Each button leaves before its neighbour has landed, so the flights
// overlap into one wave across the menu.
constexpr double kStaggerSeconds = 0.2;
constexpr double kFlightSeconds = 0.7;

}  // namespace

void MenuAnim::Start() { StartSequence(MoveButoons()); }

Sequence MenuAnim::MoveButoons() {
    for (std::size_t i = 0; i < AllButtons.size(); ++i) {
        if (SceneObject* button = AllButtons[i]) {
            button->SetActive(true);
            FlyIn(*button, i);
        } else {
            engine().log().Error("category menu: entrance button " + std::to_string(i) + " is missing");
        }
        // A missing button still takes its turn, so the others keep theirs.
        co_await Wait{kStaggerSeconds};
    }
}

void MenuAnim::FlyIn(SceneObject& button, std::size_t index) {
    SceneObject* from = index < AllrefPositions.size() ? AllrefPositions[index] : nullptr;
    if (!from) {
        // Better a button that simply appears in its place than one that
        // never comes.
        engine().log().Error("category menu: no start marker for \"" + button.name() + "\"");
        return;
    }
    engine().tweens().MoveFrom(button, from->world_position(),
                               {.duration = kFlightSeconds, .ease = Ease::Spring, .delay = 0});
}

void RegisterMenuAnim(ControllerRegistry& registry) {
    registry.Register<MenuAnim>("MenuAnim", [](ControllerType::Builder<MenuAnim>& t) {
        t.Field("AllButtons", &MenuAnim::AllButtons);
        t.Field("AllrefPositions", &MenuAnim::AllrefPositions);
    });
}

}  // namespace meadow
