#pragma once
// The cover of a scene change: one flat color over the whole screen that
// grows until the screen is hidden, asks for the next scene while nothing
// can be seen, lives on into that scene and shrinks away over it, then
// removes its own object. It catches no taps, so the buttons underneath
// stay usable all the while.

#include <string>

#include "platform/app/notice.h"
#include "platform/scene/controller.h"
#include "platform/scene/types.h"

namespace meadow {

class Fader : public Controller {
public:
    // Draws and advances only while set; set last when a fade is started.
    bool start = false;
    // How quickly the cover approaches its goal, per second.
    float fadeDamp = 0;
    // The scene asked for under full cover.
    std::string fadeScene;
    // The cover's opacity factor as the next frame will show it. It aims a
    // little past 1 and 0 so that it actually reaches them.
    float alpha = 0;
    Color fadeColor{0, 0, 0, 0};
    // False while the cover grows, true once the new scene has loaded.
    bool isFadeIn = false;

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnDrawPass(Renderer& renderer) override;
    bool WantsFrames() const override { return start; }

    void OnLevelFinishedLoading(const std::string& scene);

private:
    Sequence RemoveOnceDrawn();

    Subscription scene_loaded_;
    // The opacity factor this frame shows: what the previous step reached.
    float shown_alpha_ = 0;
};

}  // namespace meadow
