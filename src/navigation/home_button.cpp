#include "navigation/home_button.h"

#include <algorithm>

#include "navigation/menu_controller.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"
#include "state/sound_bank.h"

namespace meadow {

namespace {

// Home grows by a quarter while it asks: big enough to be seen from the
// corner of the eye, small enough to stay on the screen.
constexpr float kAskingSwell = 1.25f;
constexpr TweenOptions kSwell{.duration = 0.3, .ease = Ease::Spring};
constexpr TweenOptions kShrink{.duration = 0.3, .ease = Ease::OutExpo};
// The badge beats twice a second, like a gentle knock on the door.
constexpr double kBeatSeconds = 0.25;
constexpr float kBeatSwell = 1.3f;
constexpr TweenOptions kBeat{.duration = kBeatSeconds, .ease = Ease::InOutExpo};

}  // namespace

void HomeButton::OnCreate() {
    if (Badge) {
        badge_rest_scale_ = Badge->local_scale();
        Badge->SetActive(false);
    }
}

void HomeButton::Start() {
    SceneObject* audio = engine().scenes().Find("AudioSource");
    audio_source_ = audio ? audio->audio() : nullptr;
    // Laid out for the window by now.
    rest_scale_ = object().local_scale();
    // A turned or resized window lays home out afresh: it stops asking and
    // rests at its new size.
    view_changed_ = engine().view_changed().Subscribe([this] {
        StopAllSequences();
        if (asking_) StopAsking();
        engine().tweens().Kill(object());
        rest_scale_ = object().local_scale();
    });
}

void HomeButton::Press() {
    if (!asking_) {
        StartSequence(Ask());
        return;
    }
    StopAllSequences();
    StopAsking();
    MenuController* menu = Menu ? Menu->FindController<MenuController>() : nullptr;
    if (!menu) {
        engine().log().Error("home on \"" + engine().scenes().active_scene_name() +
                             "\" has no MenuController to go home with; staying on the board");
        return;
    }
    menu->LoadOMenu();
}

Sequence HomeButton::Ask() {
    asking_ = true;
    PlayByName(MenuController::UiSounds, "Ui_10", audio_source_);
    engine().tweens().ScaleTo(object(), rest_scale_ * kAskingSwell, kSwell);
    if (Badge) Badge->SetActive(true);
    const double until = engine().clock().now() + kAskSeconds;
    bool beat_out = true;
    for (double left = kAskSeconds; left > 0; left = until - engine().clock().now()) {
        if (Badge) engine().tweens().ScaleTo(*Badge, badge_rest_scale_ * (beat_out ? kBeatSwell : 1.f), kBeat);
        beat_out = !beat_out;
        co_await Wait{std::min(kBeatSeconds, left)};
    }
    StopAsking();
}

void HomeButton::StopAsking() {
    asking_ = false;
    engine().tweens().ScaleTo(object(), rest_scale_, kShrink);
    if (Badge) {
        engine().tweens().Kill(*Badge);
        Badge->set_local_scale(badge_rest_scale_);
        Badge->SetActive(false);
    }
}

}  // namespace meadow
