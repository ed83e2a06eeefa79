// Setting a long text in the game's font, line by line: the cost per line
// must stay the same whether the text has 1,000 lines or 8,000 (it once grew
// with the number of lines, and a label of 100,000 lines took twenty
// minutes). The labels themselves hold at most 20 lines; this weighs the
// layout without that limit.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game_world.h"
#include "platform/sdl/software_canvas.h"

namespace meadow {
namespace {

void BM_SetTextLines(benchmark::State& state) {
    bench::GameWorld world;
    std::string error;
    const std::unique_ptr<SoftwareCanvas> canvas =
        SoftwareCanvas::Create(540, 960, world.paths().font, world.log(), error);
    if (!canvas) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::string text;
    for (int line = 1; line <= state.range(0); ++line) text += (line > 1 ? "\n" : "") + ("Line " + std::to_string(line));
    // Small letters keep the 8,000-line picture to a few megabytes.
    constexpr int kPixelSize = 8;
    if (canvas->SetTextLines(text, kPixelSize) == 0) {
        state.SkipWithError("the text could not be set");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(canvas->SetTextLines(text, kPixelSize));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SetTextLines)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace meadow
