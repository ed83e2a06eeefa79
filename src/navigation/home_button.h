#pragma once
// The home button of a board. One stray tap must not end a child's round:
// the first press only makes home ask (it swells, a door badge pulses on
// it, a bell rings), and only a second press within two seconds goes home.
// Left alone, home shrinks back after those two seconds. A tap, a click,
// Enter on the focused home and Escape all press it the same way.

#include "platform/app/notice.h"
#include "platform/scene/controller.h"
#include "platform/scene/types.h"
#include "state/asset_catalogue.h"

namespace meadow {

class AudioSource;

class HomeButton : public Controller {
public:
    static constexpr double kAskSeconds = 2.0;

    // Designer fields: the door badge, a child of home hidden until it asks,
    // and the object whose MenuController takes the child home.
    SceneObject* Badge = nullptr;
    SceneObject* Menu = nullptr;

    void OnCreate() override;
    void Start() override;

    // The button's command.
    void Press();

    bool asking() const { return asking_; }

private:
    Sequence Ask();
    void StopAsking();

    // Home's size at rest, as the layout for the window's shape sets it.
    Vec3 rest_scale_;
    Subscription view_changed_;
    Vec3 badge_rest_scale_;
    bool asking_ = false;
    AudioSource* audio_source_ = nullptr;
};

}  // namespace meadow
