/*
 * Keeps the two picture buttons in step with Config::PlayerCount. Both commands go through Choose,
 * which stores the number before Light reads it back, so the highlight is drawn from the stored
 * value alone.
 */
#include "menus/player_choice.h"

#include <string>

#include "platform/engine/engine.h"
#include "state/config.h"
#include "state/sound_bank.h"

namespace meadow {

void PlayerChoice::Start() {
    if (SceneObject* source = engine().scenes().Find("AudioSource")) audio_source_ = source->audio();
    // A wrong number is only logged; the loops below work with however many buttons there are.
    if (PlayerButtons.size() != 2)
        engine().log().Error("player choice: wants the one-child and the two-children buttons, has " +
                             std::to_string(PlayerButtons.size()));
    Light();
    // They grow in as the difficulty pills spread out, clear of the flights.
    for (SceneObject* button : PlayerButtons)
        if (button)
            engine().tweens().ScaleFrom(*button, {0, 0, 0}, {.duration = 0.6, .ease = Ease::Spring, .delay = 0.3});
}

void PlayerChoice::ChooseOnePlayer() { Choose(1); }
void PlayerChoice::ChooseTwoPlayers() { Choose(2); }

void PlayerChoice::Choose(int players) {
    SelectByNameAndPlay(UiSounds, "Ui_17", audio_source_);
    Config::PlayerCount = players;
    Light();
}

void PlayerChoice::Light() {
    // Index 0 stands for one child: with PlayerCount 2, index 1 gives 2 and is lit, while index 0
    // is hidden.
    for (std::size_t i = 0; i < PlayerButtons.size(); ++i)
        if (SceneObject* button = PlayerButtons[i]; button && button->image)
            button->image->shown = Config::PlayerCount == static_cast<int>(i) + 1;
}

}  // namespace meadow
