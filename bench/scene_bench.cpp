// The real scenes over the generated media: loading each one, a frame of a
// hard board while all its cards turn, and a tap's hit test on that board.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "game_world.h"
#include "platform/scene/scene_object.h"
#include "platform/sdl/software_canvas.h"

namespace meadow {
namespace {

// The cards of a hard board: eight pairs.
std::vector<SceneObject*> Cards(HeadlessDriver& driver) {
    std::vector<SceneObject*> cards;
    for (int i = 1; i <= 8; ++i)
        for (const std::string& name : {"Card" + std::to_string(i), "Card" + std::to_string(i) + "_Match"})
            if (SceneObject* card = driver.Find(name)) cards.push_back(card);
    return cards;
}

// The frame that loads the scene: its objects built from the file, their
// controllers made and started, the first frame run (written down, not
// drawn).
void BM_LoadScene(benchmark::State& state, const char* scene) {
    bench::GameWorld world;
    if (!world.ReadyFor(state)) return;
    bench::GameWorld::ChooseBoard(Difficulty::Hard);
    const std::unique_ptr<HeadlessDriver> driver = world.Driver();
    for (auto _ : state) driver->Load(scene);
    state.SetLabel(driver->engine().scenes().active_scene_name() == scene ? "" : "did not load");
}
BENCHMARK_CAPTURE(BM_LoadScene, Startup, "Startup")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScene, CategoryScene, "CategoryScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScene, Objects_Menu, "Objects_Menu")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScene, GameScene_Easy, "GameScene_Easy")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScene, GameScene_Normal, "GameScene_Normal")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScene, GameScene_Hard, "GameScene_Hard")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScene, BonusScene, "BonusScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LoadScene, Demo, "Demo")->Unit(benchmark::kMicrosecond);

enum class Drawing { Recorded, SoftwareChangesOnly, SoftwareWhole };

// One whole frame (Engine::Step) of the real hard board after its cards
// have flown in, while all 16 of them turn: each one narrows to an edge and
// widens again, a quarter of a second each way. Written down by the
// recording renderer (the engine's part alone), or drawn into a 540 x 960
// frame by the software renderer, as the window draws where there is no
// graphics device: again only where the frame changed, or whole.
void BM_HardBoardFrameWhileCardsTurn(benchmark::State& state, Drawing drawing) {
    bench::GameWorld world;
    if (!world.ReadyFor(state)) return;
    std::unique_ptr<SoftwareCanvas> canvas;
    if (drawing != Drawing::Recorded) {
        std::string error;
        canvas = SoftwareCanvas::Create(540, 960, world.paths().font, world.log(), error);
        if (!canvas) {
            state.SkipWithError(error.c_str());
            return;
        }
        canvas->set_partial_redraw(drawing == Drawing::SoftwareChangesOnly);
    }
    bench::GameWorld::ChooseBoard(Difficulty::Hard);
    const std::unique_ptr<HeadlessDriver> driver = world.Driver(canvas ? &canvas->renderer() : nullptr);
    driver->Load("GameScene_Hard");
    driver->RunFor(3.0);
    const std::vector<SceneObject*> cards = Cards(*driver);
    if (cards.size() != 16) {
        state.SkipWithError("the hard board has not 16 cards");
        return;
    }
    bool narrowing = true;
    long long drawn = 0;
    for (auto _ : state) {
        if (driver->engine().tweens().active_count() == 0) {
            for (SceneObject* card : cards)
                driver->engine().tweens().ScaleTo(*card, {narrowing ? 0.05f : 1.f, 1, 1}, {.duration = 0.25});
            narrowing = !narrowing;
        }
        driver->Step();
        if (canvas) drawn += canvas->last_drawn_pixels();
    }
    if (canvas)
        state.counters["drawn_pixels"] =
            benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(BM_HardBoardFrameWhileCardsTurn, recorded, Drawing::Recorded)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HardBoardFrameWhileCardsTurn, software_changes_only, Drawing::SoftwareChangesOnly)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_HardBoardFrameWhileCardsTurn, software_whole, Drawing::SoftwareWhole)
    ->Unit(benchmark::kMicrosecond);

// Where a tap lands on the hard board: the topmost shown image under it.
void BM_HitTestOnHardBoard(benchmark::State& state) {
    bench::GameWorld world;
    if (!world.ReadyFor(state)) return;
    bench::GameWorld::ChooseBoard(Difficulty::Hard);
    const std::unique_ptr<HeadlessDriver> driver = world.Driver();
    driver->Load("GameScene_Hard");
    driver->RunFor(3.0);
    const std::vector<SceneObject*> cards = Cards(*driver);
    if (cards.empty()) {
        state.SkipWithError("no cards on the hard board");
        return;
    }
    std::vector<ScreenPoint> taps;
    for (SceneObject* card : cards) taps.push_back(driver->ScreenCentreOf(*card));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(driver->engine().HitTest(taps[next]));
        next = (next + 1) % taps.size();
    }
}
BENCHMARK(BM_HitTestOnHardBoard);

}  // namespace
}  // namespace meadow
