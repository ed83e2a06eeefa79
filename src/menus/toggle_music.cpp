#include "menus/toggle_music.h"

#include <string>

#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "state/config.h"
#include "state/sound_switches.h"

namespace meadow {

namespace {

// The volumes are the switches' whole state, so they are compared exactly:
// any other volume leaves a button as the scene drew it, and its press does
// nothing.
constexpr float kMusicOn = kMusicOnVolume;
constexpr float kSpokenOn = kVoicesOnVolume;
constexpr float kOff = kSwitchedOffVolume;

constexpr const char* kSoundButton = "Btn_Audio";

bool Shows(const SceneObject& button, const PictureRef& picture) {
    return picture && button.image && button.image->picture == picture;
}

void Draw(SceneObject& button, const PictureRef& picture) {
    if (button.image && picture) button.image->picture = picture;
}

// Flips one switch between its two volumes, but only while the button's
// picture agrees with the volume; the switch in Config follows, so the
// next run starts the same way.
void Flip(AudioSource& source, SceneObject& button, float on, const PictureRef& on_picture,
          const PictureRef& off_picture, bool& kept) {
    if (source.volume() == on && Shows(button, on_picture)) {
        source.set_volume(kOff);
        Draw(button, off_picture);
        kept = false;
    } else if (source.volume() == kOff && Shows(button, off_picture)) {
        source.set_volume(on);
        Draw(button, on_picture);
        kept = true;
    }
}

}  // namespace

void ToggleMusic::Start() {
    SceneManager& scenes = engine().scenes();
    BgSound = scenes.Find("BgMusic");
    BgAudioSource = BgSound ? BgSound->audio() : nullptr;
    SceneObject* spoken = scenes.Find("ObjectAudio");
    ObjectAudioSource = spoken ? spoken->audio() : nullptr;
    if (!BgAudioSource) engine().log().Error("the music switch finds no \"BgMusic\" source");
    if (!ObjectAudioSource) engine().log().Error("the spoken-names switch finds no \"ObjectAudio\" source");
    if (!object().image) engine().log().Error("the music button \"" + object().name() + "\" has no picture");
    SetButtonImage();
    if (scenes.active_scene_name() == "CategoryScene") SetAudioButtonImage();
}

SceneObject* ToggleMusic::SoundButton() {
    SceneObject* button = engine().scenes().Find(kSoundButton);
    if (!button) engine().log().Error(std::string("the sound button \"") + kSoundButton + "\" is missing");
    return button;
}

void ToggleMusic::SetButtonImage() {
    if (!BgAudioSource) return;
    if (BgAudioSource->volume() == kMusicOn) Draw(object(), MusicOn);
    if (BgAudioSource->volume() == kOff) Draw(object(), MusicOff);
}

void ToggleMusic::SetAudioButtonImage() {
    SceneObject* button = SoundButton();
    if (!ObjectAudioSource || !button) return;
    if (ObjectAudioSource->volume() == kSpokenOn) Draw(*button, AudioOn);
    if (ObjectAudioSource->volume() == kOff) Draw(*button, AudioOff);
}

void ToggleMusic::ToggleMusicBtn() {
    if (BgAudioSource) Flip(*BgAudioSource, object(), kMusicOn, MusicOn, MusicOff, Config::MusicOn);
}

void ToggleMusic::ToggleAudioBtn() {
    SceneObject* button = SoundButton();
    if (ObjectAudioSource && button) Flip(*ObjectAudioSource, *button, kSpokenOn, AudioOn, AudioOff, Config::VoicesOn);
}

}  // namespace meadow
