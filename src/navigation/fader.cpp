#include "navigation/fader.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/renderer.h"

namespace meadow {

namespace {

// Goals just past the ends, so the exponential approach gets to 1 and 0 in
// a finite number of frames.
constexpr float kCoverGoal = 1.1f;
constexpr float kUncoverGoal = -0.1f;

}  // namespace

void Fader::OnCreate() {
    scene_loaded_ = engine().scenes().scene_loaded().Subscribe(
        [this](const std::string& scene) { OnLevelFinishedLoading(scene); });
}

void Fader::OnDestroy() { scene_loaded_.Reset(); }

// Whichever scene loaded, ours or another's, the cover now clears.
void Fader::OnLevelFinishedLoading(const std::string&) { isFadeIn = true; }

void Fader::OnUpdate() {
    if (!start) return;

    // Each frame shows what the previous step reached, so the very first
    // frame of a fade is fully clear.
    shown_alpha_ = alpha;
    const float goal = isFadeIn ? kUncoverGoal : kCoverGoal;
    const float t = std::clamp(fadeDamp * static_cast<float>(engine().clock().frame_time()), 0.f, 1.f);
    alpha += (goal - alpha) * t;

    SceneManager& scenes = engine().scenes();
    if (alpha >= 1 && !isFadeIn) {
        // Asked again on every frame until the scene is there; the scene
        // manager takes a repeated request for its pending scene as one.
        scenes.RequestLoad(fadeScene);
        scenes.MakePersistent(object());
    } else if (alpha <= 0 && isFadeIn) {
        StartSequence(RemoveOnceDrawn());
    }
}

void Fader::OnDrawPass(Renderer& renderer) {
    if (!start) return;
    const Color tint = renderer.tint();
    renderer.set_tint({tint.r, tint.g, tint.b, shown_alpha_});
    renderer.FillScreen(fadeColor);
}

// This frame still shows the last, faintest cover; the fader goes as soon
// as it is drawn.
Sequence Fader::RemoveOnceDrawn() {
    co_await EndOfFrame{};
    // A fade asked for at the end of this frame turns the cover back instead.
    if (isFadeIn) engine().scenes().Destroy(object());
}

}  // namespace meadow
