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

void Fader::OnDrawPass(Renderer& renderer) {
    if (!start) return;

    // Draw first: each pass shows what the previous one reached, so the very
    // first pass is fully clear.
    const Color tint = renderer.tint();
    renderer.set_tint({tint.r, tint.g, tint.b, alpha});
    renderer.FillScreen(fadeColor);

    const float goal = isFadeIn ? kUncoverGoal : kCoverGoal;
    const float t = std::clamp(fadeDamp * static_cast<float>(engine().clock().frame_time()), 0.f, 1.f);
    alpha += (goal - alpha) * t;

    SceneManager& scenes = engine().scenes();
    if (alpha >= 1 && !isFadeIn) {
        // Asked again on every pass until the scene is there; the scene
        // manager takes a repeated request for its pending scene as one.
        scenes.RequestLoad(fadeScene);
        scenes.MakePersistent(object());
    } else if (alpha <= 0 && isFadeIn) {
        scenes.Destroy(object());
    }
}

}  // namespace meadow
