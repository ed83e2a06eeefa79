#pragma once
// The settings panel's two switches: the background music and the spoken
// names of the pictures. They keep no state of their own: "on" and "off"
// are the volumes of the persistent music and spoken-name sources, so a
// switch set here holds on every later screen and board; each switch is
// also kept in Config and saved, so the next run starts with it as the
// child left it. The clicks and the applause play
// on the interface source, which neither switch touches.
//
// Sits on the music button; the sound button is "Btn_Audio", found by name.

#include "platform/scene/components.h"
#include "platform/scene/controller.h"

namespace meadow {

class AudioSource;

class ToggleMusic : public Controller {
public:
    // The two buttons' pictures, for each state.
    PictureRef MusicOff;
    PictureRef MusicOn;
    PictureRef AudioOff;
    PictureRef AudioOn;

    void Start() override;

    // Commands of the music button and of the sound button.
    void ToggleMusicBtn();
    void ToggleAudioBtn();

private:
    // Each button's picture from its source's volume.
    void SetButtonImage();
    void SetAudioButtonImage();
    SceneObject* SoundButton();

    SceneObject* BgSound = nullptr;
    AudioSource* BgAudioSource = nullptr;
    AudioSource* ObjectAudioSource = nullptr;
};

}  // namespace meadow
