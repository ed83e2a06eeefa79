// Engine costs per frame: sequences, tweens, hit tests and a scene load.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/app/log.h"
#include "platform/headless/headless_driver.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_object.h"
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

// A board-sized scene: 16 cards with covers, labels and a popup.
void BuildBoard(SceneBuilder& b) {
    for (int i = 0; i < 16; ++i) {
        SceneObject& card = b.AddObject("card" + std::to_string(i));
        card.set_local_position({static_cast<float>(i % 4) - 1.5f, static_cast<float>(i / 4) - 1.5f, 0});
        card.image = Image{};
        card.button = Button{};
        SceneObject& cover = b.AddObject("cover", &card);
        cover.image = Image{};
    }
    SceneObject& label = b.AddObject("LevelNum");
    label.text = TextLabel{};
    label.text->text = "Level 1";
}

void BM_LoadBoardScene(benchmark::State& state) {
    ScriptedSceneSource scenes;
    ControllerRegistry registry;
    scenes.Add("Board", BuildBoard);
    HeadlessDriver driver(scenes, registry);
    for (auto _ : state) driver.Load("Board");
}
BENCHMARK(BM_LoadBoardScene);

// One whole frame of the board while all 16 cards animate.
void BM_BoardFrameWhileCardsTurn(benchmark::State& state) {
    ScriptedSceneSource scenes;
    ControllerRegistry registry;
    scenes.Add("Board", BuildBoard);
    HeadlessDriver driver(scenes, registry);
    driver.Load("Board");
    std::vector<SceneObject*> cards;
    for (int i = 0; i < 16; ++i) cards.push_back(driver.Find("card" + std::to_string(i)));
    for (auto _ : state) {
        for (SceneObject* card : cards) driver.engine().tweens().ScaleTo(*card, {0.1f, 1, 1}, {.duration = 0.2});
        driver.Step();
    }
}
BENCHMARK(BM_BoardFrameWhileCardsTurn);

}  // namespace
}  // namespace meadow
