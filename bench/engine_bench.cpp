// The engine's own costs per frame: timed sequences, tweens, and the fade's
// drawing pass.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "game_world.h"
#include "navigation/fader.h"
#include "platform/app/log.h"
#include "platform/headless/headless_driver.h"
#include "platform/engine/recording_renderer.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_object.h"
#include "platform/sdl/software_canvas.h"
#include "platform/sequence/scheduler.h"
#include "platform/tween/tween_engine.h"

namespace meadow {
namespace {

constexpr double kFrame = 1.0 / 60.0;

Sequence WaitForever(int& resumes) {
    for (;;) {
        co_await Wait{0};
        ++resumes;
    }
}

// 1,000 sequences that each wake up every frame.
void BM_ResumeWaitingSequences(benchmark::State& state) {
    Clock clock;
    Log quiet([](LogLevel, std::string_view) {});
    Scheduler scheduler(clock, quiet);
    int resumes = 0;
    const int owner = 0;
    for (int i = 0; i < state.range(0); ++i) scheduler.Start(&owner, WaitForever(resumes));
    for (auto _ : state) {
        clock.Advance(kFrame);
        scheduler.ResumeDueWaits();
    }
    benchmark::DoNotOptimize(resumes);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeWaitingSequences)->Arg(1000);

// 1,000 running tweens advanced by one frame.
void BM_AdvanceTweens(benchmark::State& state) {
    Clock clock;
    TweenEngine tweens(clock);
    std::vector<std::unique_ptr<SceneObject>> objects;
    for (int i = 0; i < state.range(0); ++i) {
        objects.push_back(std::make_unique<SceneObject>("card"));
        tweens.MoveTo(*objects.back(), {5, 5, 0}, {.duration = 1e9});
    }
    for (auto _ : state) {
        clock.Advance(kFrame);
        tweens.Advance();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AdvanceTweens)->Arg(1000);

// The cover of a scene change at half strength, drawn over the whole
// screen: written down by the recording renderer (the engine's part), or
// drawn by the software renderer into a 540 x 960 frame (what the window
// pays where there is no graphics device; a fade changes every pixel, so the
// whole frame is drawn).
void BM_FadeDrawingPass(benchmark::State& state, bool software) {
    bench::GameWorld world;
    std::unique_ptr<SoftwareCanvas> canvas;
    if (software) {
        std::string error;
        canvas = SoftwareCanvas::Create(540, 960, world.paths().font, world.log(), error);
        if (!canvas) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    RecordingRenderer recording;
    Renderer& renderer = canvas ? canvas->renderer() : recording;
    ScriptedSceneSource scenes;
    ControllerRegistry registry;
    Fader* fader = nullptr;
    scenes.Add("Fade", [&](SceneBuilder& b) {
        fader = &b.AddController<Fader>(b.AddObject("Fader"), "Fader");
    });
    HeadlessDriver driver(scenes, registry, {.renderer = &renderer, .log = &world.log()});
    driver.Load("Fade");
    fader->fadeColor = {0, 0, 0, 1};
    fader->alpha = 0.5f;
    fader->fadeDamp = 0;  // it stays at half strength
    fader->start = true;
    fader->OnUpdate();  // the frames drawn from now on show it
    const Camera& camera = driver.engine().camera();
    for (auto _ : state) {
        renderer.set_tint(kWhite);
        renderer.BeginFrame(camera);
        fader->OnDrawPass(renderer);
        renderer.EndFrame();
    }
}
BENCHMARK_CAPTURE(BM_FadeDrawingPass, recorded, false);
BENCHMARK_CAPTURE(BM_FadeDrawingPass, software_540x960, true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace meadow
