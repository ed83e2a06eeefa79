// libFuzzer target for the scene-file loader. Each input is written as a
// scene file and as a template file and read through SceneFileSource, with
// the game's real controller types (so designer fields of every kind are
// read) and a small media catalogue holding the ids the seed corpus uses.
// Refusing a file is fine; crashing, hanging, leaking or undefined
// behaviour is not, and neither is a loaded scene past the loader's limits.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz_support.h"
#include "platform/app/log.h"
#include "platform/engine/camera.h"
#include "platform/engine/scene_layout.h"
#include "platform/engine/view_area.h"
#include "platform/headless/headless_driver.h"
#include "platform/loader/media_catalogue.h"
#include "platform/loader/scene_file_source.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_builder.h"
#include "game/game_setup.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSceneName = "Fuzzed";
constexpr const char* kTemplateName = "fuzzed";
constexpr std::size_t kMaxObjects = 10'000;
constexpr std::size_t kMaxControllers = 10'000;
constexpr int kMaxDepth = 32;

[[noreturn]] void Broken(const std::string& what) { fuzz::Broken("scene loader", what); }

MediaCatalogue SmallCatalogue() {
    MediaCatalogue media;
    for (const char* id :
         {"demo/meadow", "demo/sun", "demo/flower", "demo/play", "ui/bg_board", "ui/bg_board_wide", "ui/btn_home",
          "ui/btn_start", "ui/btn_next", "ui/btn_music_on", "ui/btn_music_off", "ui/btn_sound_on", "ui/btn_sound_off",
          "ui/score_5", "ui/score_10", "ui/coin", "ui/win_panel", "ui/firework_red", "ui/firework_gold",
          "ui/firework_blue", "ui/coin_burst", "ui/bg_menu", "ui/btn_back", "ui/cat_0", "ui/cat_1",
          "ui/settings_panel", "ui/panel_backdrop", "ui/level_badge",
          "objects/animal/lion", "objects/animal/cat", "covers/animal/1", "covers/animal/2", "effects/sparkle",
          "stickers/1", "stickers/2", "eggs/0/whole", "eggs/0/cracked", "bonus/slot_empty"})
        media.AddPicture(id, {id, std::string("pictures/") + id + ".png", 1.5f, 1.5f});
    for (const char* id : {"demo/pop", "ui/Ui_13", "ui/Ui_7", "objects/animal/lion", "objects/animal/cat",
                           "bonus/crack", "music/meadow_theme"})
        media.AddClip(id, {id, 0.25, std::string("sounds/") + id + ".ogg"});
    media.AddSet("objects/animal", {"objects/animal/lion", "objects/animal/cat"});
    media.AddSet("covers/animal", {"covers/animal/1", "covers/animal/2"});
    media.AddSet("stickers", {"stickers/1", "stickers/2"});
    media.AddSet("eggs/0", {"eggs/0/whole", "eggs/0/cracked"});
    media.AddBank("ui", {"ui/Ui_13", "ui/Ui_7"});
    media.AddBank("objects", {"objects/animal/lion", "objects/animal/cat"});
    media.AddBank("bonus", {"bonus/crack"});
    return media;
}

// The game's controllers declare no field of these kinds; a probe does, so
// the loader reads every kind there is.
class ProbeController : public Controller {
public:
    int count = 0;
    bool flag = false;
    Vec3 offset;
    Color tint;
    std::string label;
    void Poke(SceneObject*) {}
};

void RegisterProbe(ControllerRegistry& registry) {
    registry.Register<ProbeController>("Probe", [](ControllerType::Builder<ProbeController>& t) {
        t.Field("Count", &ProbeController::count);
        t.Field("Flag", &ProbeController::flag);
        t.Field("Offset", &ProbeController::offset);
        t.Field("Tint", &ProbeController::tint);
        t.Field("Label", &ProbeController::label);
        t.Command("Poke", &ProbeController::Poke);
    });
}

// The templates the game's board and bonus scenes name, kept tiny: the
// fuzzed input itself is tried as a template too.
constexpr std::pair<const char*, const char*> kTemplates[] = {
    {"score_popup", R"({"object": {"name": "ScorePopup", "children": [{"name": "Score", "image": {"picture": "ui/score_5"}}]}})"},
    {"score_popup_lucky", R"({"object": {"name": "ScorePopup", "children": [{"name": "Score", "image": {"picture": "ui/score_10"}}]}})"},
    {"firework", R"({"object": {"name": "Firework", "image": {"picture": "ui/firework_red", "catches_taps": false}}})"},
    {"coin_burst", R"({"object": {"name": "CoinBurst", "image": {"picture": "ui/coin_burst"}}})"},
    {"sparkle", R"({"object": {"name": "Sparkle", "animator": {"autoplay": "Twinkle", "triggers": {"Twinkle": [{"property": "scale", "mode": "from", "value": [0, 0], "duration": 0.3}]}}}})"},
};

void WriteFile(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    fuzz::WriteBytes("scene loader", file, data, size);
}

// The scene files, with the templates every input may name.
fs::path MakeScenesFolder() {
    const fs::path folder = fuzz::MakePrivateFolder("scene loader", "meadow-fuzz-scenes");
    fs::create_directory(folder / "templates");
    for (const auto& [name, json] : kTemplates) {
        const std::string_view text(json);
        WriteFile(folder / "templates" / (std::string(name) + ".json"),
                  reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    return folder;
}

// Within the loader's limits, the object itself included.
void CheckTree(const SceneObject& object, int depth, std::size_t& objects) {
    if (depth > kMaxDepth) Broken("a loaded object nests " + std::to_string(depth) + " levels deep");
    if (++objects > kMaxObjects) Broken("a loaded file has more than 10,000 objects");
    if (object.name().empty() || object.name().find('/') != std::string::npos)
        Broken("a loaded object has the name \"" + object.name() + "\"");
    for (std::size_t i = 0; i < object.child_count(); ++i) CheckTree(*object.child(i), depth + 1, objects);
}

// One process's worth of loader and engine, made on the first input and
// removed (folder and all) when the fuzzer exits.
class SceneLoaderHarness {
public:
    SceneLoaderHarness()
        : log_([](LogLevel, std::string_view) {}),
          media_(SmallCatalogue()),
          folder_(MakeScenesFolder()),
          driver_(no_scenes_, registry_, Options(log_)) {
        RegisterGameControllers(registry_);
        RegisterProbe(registry_);
    }
    ~SceneLoaderHarness() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    void Run(const std::uint8_t* data, std::size_t size) {
        WriteFile(folder_ / (std::string(kSceneName) + ".json"), data, size);
        WriteFile(folder_ / "templates" / (std::string(kTemplateName) + ".json"), data, size);
        // A fresh source each time: it keeps the templates it has read.
        SceneFileSource source(folder_, media_, registry_, log_);
        LoadAsScene(source);
        LoadAsTemplate(source);
    }

private:
    static HeadlessDriver::Options Options(Log& log) {
        HeadlessDriver::Options options;
        options.log = &log;
        return options;
    }

    void LoadAsScene(SceneFileSource& source) {
        SceneBuilder builder(driver_.engine(), kSceneName);
        std::string error;
        const bool built = source.Build(kSceneName, builder, error);
        if (!built) {
            if (error.empty()) Broken("a scene was refused without a reason");
            Tell("scene refused: " + error);
            return;
        }
        Tell("scene loaded");
        if (builder.controllers().size() > kMaxControllers) Broken("a loaded scene has more than 10,000 controllers");
        const std::unique_ptr<Scene> scene = builder.Take();
        std::size_t objects = 0;
        for (const auto& root : scene->roots()) CheckTree(*root, 1, objects);
        // Laid out as a phone and a wide monitor would show it.
        for (const Camera& window : {Camera(540, 960), Camera(2560, 1080)})
            for (const auto& root : scene->roots()) LayOutTree(*root, ViewAreaOf(window));
    }

    void LoadAsTemplate(SceneFileSource& source) {
        std::string error;
        const TemplateRef loaded = source.LoadTemplate(kTemplateName, error);
        if (!loaded) {
            if (error.empty()) Broken("a template was refused without a reason");
            Tell("template refused: " + error);
            return;
        }
        Tell("template loaded");
        std::size_t objects = 0;
        CheckTree(*loaded, 1, objects);
        if (source.LoadTemplate(kTemplateName, error) != loaded) Broken("a read template was not kept");
    }

    // MEADOW_FUZZ_VERBOSE=1 says what became of each input, for checking
    // that the seed files load.
    void Tell(const std::string& what) const {
        if (verbose_) std::fprintf(stderr, "%s\n", what.c_str());
    }

    const bool verbose_ = std::getenv("MEADOW_FUZZ_VERBOSE") != nullptr;
    Log log_;
    MediaCatalogue media_;
    ControllerRegistry registry_;
    fs::path folder_;
    ScriptedSceneSource no_scenes_;
    HeadlessDriver driver_;
};

}  // namespace
}  // namespace meadow

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static meadow::SceneLoaderHarness harness;
    harness.Run(data, size);
    return 0;
}
