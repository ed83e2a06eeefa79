/*
 * Ties the controller classes of the menu screens to the text names by which scenes refer to them.
 * Each builder callback pairs a name with a member pointer, as a field to be filled in or a
 * command to be called. The names are plain strings, so renaming a C++ member does not rename its
 * entry.
 */
#include "menus/register_menus.h"

#include "menus/button_animation.h"
#include "menus/own_photos_button.h"
#include "menus/player_choice.h"
#include "menus/toggle_music.h"
#include "platform/scene/controller_registry.h"

namespace meadow {

void RegisterMenus(ControllerRegistry& registry) {
    registry.Register<ButtonAnimation>("ButtonAnimation", [](ControllerType::Builder<ButtonAnimation>& t) {
        t.Field("MoveFrom", &ButtonAnimation::MoveFrom);
        t.Field("AllButtons", &ButtonAnimation::AllButtons);
        t.Field("LevelButtons", &ButtonAnimation::LevelButtons);
        t.Command("ExploreSettings", &ButtonAnimation::ExploreSettings);
        t.Command("CloseSettingsMenu", &ButtonAnimation::CloseSettingsMenu);
    });
    registry.Register<PlayerChoice>("PlayerChoice", [](ControllerType::Builder<PlayerChoice>& t) {
        t.Field("PlayerButtons", &PlayerChoice::PlayerButtons);
        t.Command("ChooseOnePlayer", &PlayerChoice::ChooseOnePlayer);
        t.Command("ChooseTwoPlayers", &PlayerChoice::ChooseTwoPlayers);
    });
    // This type's field list stands beside its class, in its own registration function.
    RegisterOwnPhotosButton(registry);
    registry.Register<ToggleMusic>("ToggleMusic", [](ControllerType::Builder<ToggleMusic>& t) {
        // These four members share one type, so a name paired with the wrong picture would still
        // compile.
        t.Field("MusicOff", &ToggleMusic::MusicOff);
        t.Field("MusicOn", &ToggleMusic::MusicOn);
        t.Field("AudioOff", &ToggleMusic::AudioOff);
        t.Field("AudioOn", &ToggleMusic::AudioOn);
        t.Command("ToggleMusicBtn", &ToggleMusic::ToggleMusicBtn);
        t.Command("ToggleAudioBtn", &ToggleMusic::ToggleAudioBtn);
    });
}

}  // namespace meadow
