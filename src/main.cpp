// Memory Meadow. The window backend is not in yet, so the game runs the
// headless engine on its virtual clock and says so.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/headless/headless_driver.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/scene_builder.h"

namespace {

void PrintHelp() {
    std::puts(
        "Memory Meadow, a picture-pairs memory game for young children.\n"
        "\n"
        "Usage: memory-meadow [options]\n"
        "  --run SECONDS   run this much game time, then quit (default 3)\n"
        "  --seed N        fix the random numbers (default 1)\n"
        "  --version       print the version\n"
        "  --help          print this help");
}

bool ParseNumber(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == '\0' && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    double run_seconds = 3;
    double seed = 1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!std::strcmp(arg, "--help")) {
            PrintHelp();
            return 0;
        }
        if (!std::strcmp(arg, "--version")) {
            std::puts("memory-meadow " MEMORY_MEADOW_VERSION);
            return 0;
        }
        const bool takes_value = !std::strcmp(arg, "--run") || !std::strcmp(arg, "--seed");
        double value = 0;
        if (takes_value && i + 1 < argc && ParseNumber(argv[i + 1], value)) {
            (!std::strcmp(arg, "--run") ? run_seconds : seed) = value;
            ++i;
            continue;
        }
        std::fprintf(stderr, "memory-meadow: unknown or incomplete option \"%s\" (try --help)\n", arg);
        return 2;
    }

    meadow::Log log;
    meadow::ScriptedSceneSource scenes;
    scenes.Add("Startup", [](meadow::SceneBuilder& b) {
        meadow::SceneObject& title = b.AddObject("Title");
        title.text = meadow::TextLabel{};
        title.text->text = "Memory Meadow";
        title.text->size = 1.f;
        b.engine().tweens().ScaleFrom(title, {0, 0, 0}, {.duration = 1.2, .ease = meadow::Ease::Spring});
    });
    meadow::ControllerRegistry controllers;
    meadow::HeadlessDriver::Options options;
    options.seed = static_cast<std::uint64_t>(seed);
    options.log = &log;
    meadow::HeadlessDriver game(scenes, controllers, options);

    log.Info("no game window yet: running the headless engine for " + std::to_string(run_seconds) +
             " s of game time at 60 frames a second");
    game.Load("Startup");
    game.RunFor(run_seconds);
    game.engine().Shutdown();
    log.Info("ran " + std::to_string(game.engine().frame_count()) + " frames; quitting");
    return 0;
}
