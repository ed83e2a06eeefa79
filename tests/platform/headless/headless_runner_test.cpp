/*
 * Plays short scripted games to their end without a window and checks what a run leaves behind:
 * its exit code, its log, the state dumps and the pictures. Each test changes the options and the
 * game definition the fixture prepared, adds scenes as builder functions and then calls Run, which
 * makes a runner from them and returns its exit code. Time here is game time, moving on by
 * frame_time a frame, so expected moments follow from counting frames. The hook on_engine_ready
 * hands the running engine to the fixture, through which the fake picture reads the clock.
 */
#include "platform/headless/headless_runner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/app_services.h"
#include "platform/engine/builtin_controllers.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/recording_renderer.h"
#include "platform/headless/state_dump.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/scene_builder.h"

namespace meadow {
namespace {

namespace fs = std::filesystem;

// Keeps its object's tree across scenes, as the game's music does.
class KeepAcrossScenes : public Controller {
public:
    void Start() override { engine().scenes().MakePersistent(object()); }
};

// Counts the drawing passes: a frame drawn twice would show here.
class PassCounter : public Controller {
public:
    // Points at a counter the test owns. It must be set before the first drawing pass, as
    // OnDrawPass follows it without a check.
    int* passes = nullptr;
    void OnDrawPass(Renderer&) override { ++*passes; }
};

// What the fake picture saw; kept by the test, as the run ends with the picture.
struct ShotRecord {
    std::pair<int, int> size;
    int frames_drawn = 0;
    std::vector<float> drawn_x;  // where the images of the drawn frame were
    std::vector<double> saved_at;
};

// Takes the place of a real picture: drawing goes to a recorder and saving writes a few bytes, so
// a test can check what was drawn, when it was saved and that the file exists.
class FakeShotTarget : public ShotTarget {
public:
    // The engine comes in as a reference to the fixture's pointer, not as a copy of it, so an
    // engine that is set after this target was made is still seen. The recorder is built from the
    // parameter because record_ is declared after it and is not bound yet at that point.
    FakeShotTarget(const Engine* const& engine, ShotRecord& record) : recording_(record), engine_(engine), record_(record) {}
    Renderer& renderer() override { return recording_; }
    bool SavePng(const fs::path& file, std::string&) override {
        // One entry is added for each file, so two files from the same frame show up as two equal
        // times.
        record_.saved_at.push_back(engine_->clock().now());
        std::ofstream(file) << "png";
        return true;
    }

private:
    class Recording : public RecordingRenderer {
    public:
        explicit Recording(ShotRecord& record) : record_(record) {}
        // The positions are replaced with each frame while the count goes on, so drawn_x describes
        // the last drawn frame alone and frames_drawn tells whether there were more.
        void EndFrame() override {
            RecordingRenderer::EndFrame();
            ++record_.frames_drawn;
            record_.drawn_x.clear();
            for (const DrawnImage& image : images()) record_.drawn_x.push_back(image.world.position.x);
        }

    private:
        ShotRecord& record_;
    };

    Recording recording_;
    const Engine* const& engine_;
    ShotRecord& record_;
};

class HeadlessRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "meadow-runner-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's in this same buffer, which is why the
        // pattern is a mutable string and can serve as the folder's path afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        RegisterBuiltinControllers(registry_);
        game_.controllers = &registry_;
        game_.scenes = &scenes_;
        game_.first_scene = "Meadow";
        // A test that sets its own hook replaces this one and has to fill engine_ itself, as the
        // signal test does.
        game_.on_engine_ready = [this](Engine& engine) { engine_ = &engine; };
        options_.headless = true;
        // A quarter of a second is exact in binary, so frame starts add up without rounding. With
        // the 2 s below, a run has eight frames, starting at 0, 0.25 and so on to 1.75.
        options_.frame_time = 0.25;
        options_.run_seconds = 2.0;
    }
    void TearDown() override {
        // With an error code given, remove_all reports a failure there instead of throwing, so a
        // folder that cannot be removed does not spoil the test's result.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // The runner is made only now, after the test has finished changing options_ and game_.
    // Without an argument the factory is empty, and the run has nothing to draw a picture into.
    int Run(HeadlessRunner::ShotTargetFactory factory = {}) {
        HeadlessRunner runner(options_, game_, std::move(factory), log_.log());
        return runner.Run();
    }

    HeadlessRunner::ShotTargetFactory FakeShots() {
        // The size asked for is noted in shot_, which outlives the target, so the test can compare
        // it with the window options after the run.
        return [this](int width, int height, std::string&) -> std::unique_ptr<ShotTarget> {
            shot_.size = {width, height};
            return std::make_unique<FakeShotTarget>(engine_, shot_);
        };
    }

    nlohmann::json ReadJson(const fs::path& file) {
        std::ifstream in(file);
        // The last argument turns off exceptions: a file that is absent or is not JSON gives a
        // discarded value. Check is_discarded before indexing the result.
        return nlohmann::json::parse(in, nullptr, false);
    }

    fs::path folder_;
    CapturedLog log_;
    ControllerRegistry registry_;
    ScriptedSceneSource scenes_;
    GameDefinition game_;
    LaunchOptions options_;
    const Engine* engine_ = nullptr;  // only while the run goes on
    ShotRecord shot_;
};

struct TapCase {
    double frame_time;
    double tap_at;
    // The first multiple of frame_time that is not before tap_at, apart from a tap at 0. Frames of
    // 0.3 s start at 0.9 and 1.2, so a tap at 1.0 lands at 1.2; with 0.25 s a frame starts at
    // exactly 1.0.
    double lands_at;  // the start of the frame that delivers it
};

class TapTiming : public HeadlessRunnerTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapTiming, LandsOnTheFirstFrameStartingAtOrAfterItsTime) {
    options_.frame_time = GetParam().frame_time;
    options_.taps = {{"Btn", GetParam().tap_at}};
    std::vector<double> pressed_at;
    scenes_.Add("Meadow", [&](SceneBuilder& b) {
        SceneObject& button = b.AddObject("Btn");
        button.image = Image{};
        // The handler runs long after this builder function has returned, so it takes a copy of
        // this pointer; a reference to the local would dangle.
        const Engine* engine = &b.engine();
        button.button = Button{true, "test", [&pressed_at, engine] { pressed_at.push_back(engine->clock().now()); }};
    });
    EXPECT_EQ(Run(), 0);
    ASSERT_EQ(pressed_at.size(), 1u);
    // Compared with a tolerance because 0.3 has no exact binary form, so four such frames need not
    // add up to exactly 1.2.
    EXPECT_NEAR(pressed_at[0], GetParam().lands_at, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(HeadlessRunner, TapTiming,
                         ::testing::Values(TapCase{0.25, 1.0, 1.0}, TapCase{0.3, 1.0, 1.2},
                                           // The first frame builds the scene; the tap waits for it.
                                           TapCase{0.25, 0.0, 0.25}));

TEST_F(HeadlessRunnerTest, ATapOnAMissingOrUntappableObjectIsAWarningOnly) {
    options_.taps = {{"Nobody", 0.5}, {"Picture", 0.5}};
    // Picture exists and has an image but no button, while Nobody is not in the scene at all. Both
    // must leave the exit code at 0.
    scenes_.Add("Meadow", [](SceneBuilder& b) { b.AddObject("Picture").image = Image{}; });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(log_.Contains("warning: tap \"Nobody\""));
    EXPECT_TRUE(log_.Contains("warning: tap \"Picture\" at 0.500 s did nothing"));
}

TEST_F(HeadlessRunnerTest, ADumpShowsTheSceneTheShownButtonsAndWhatWasHeard) {
    options_.taps = {{"Btn_Play", 0.5}};
    options_.dumps = {{(folder_ / "state.json").string(), 1.0}};
    game_.describe_state = [](StateWriter& w) {
        w.Int("coins", 7);
        w.Flags("solved", {true, false});
    };
    auto pop = std::make_shared<AudioClip>(AudioClip{"pop", 0.12, ""});
    auto tune = std::make_shared<AudioClip>(AudioClip{"tune", 30, ""});
    scenes_.Add("Meadow", [&](SceneBuilder& b) {
        SceneObject& play = b.AddObject("Btn_Play");
        play.image = Image{};
        b.AddAudioSource(play).set_volume(0.8f);
        // The registry's entry yields a plain controller, so the cast relies on "PlayClip" being
        // the built-in type. SetUp has to register the built-in controllers first, as the result
        // of Find is followed unchecked.
        auto& clip = static_cast<PlayClipController&>(b.AddController(play, *registry_.Find("PlayClip")));
        clip.clip = pop;
        play.button = Button{true, "PlayClip.Play", [&clip] { clip.Play(); }};

        // Disabled but in view: the dump still lists it, with enabled set to false.
        SceneObject& asleep = b.AddObject("Btn_Asleep");
        asleep.set_local_position({0, 2, 0});
        asleep.image = Image{};
        asleep.button = Button{false, "test", {}};
        // Left out of the dump because its image is not shown, even though the object itself is
        // active.
        SceneObject& hidden = b.AddObject("Btn_Hidden");
        hidden.image = Image{};
        hidden.image->shown = false;
        hidden.button = Button{};
        SceneObject& closed = b.AddObject("ClosedPanel");
        closed.SetActive(false);
        // Has a shown image and a button of its own, but its parent is inactive, and that alone
        // keeps it out of the dump.
        SceneObject& inside = b.AddObject("Btn_InClosedPanel", &closed);
        inside.image = Image{};
        inside.button = Button{};

        SceneObject& music = b.AddObject("BgMusic");
        AudioSource& source = b.AddAudioSource(music);
        source.set_clip(tune);
        source.set_loop(true);
        source.Play();
        b.AddController<KeepAcrossScenes>(music, "KeepAcrossScenes");
    });

    ASSERT_EQ(Run(), 0);
    EXPECT_TRUE(log_.Contains("info: PlayClip: playing pop on Btn_Play"));
    const nlohmann::json dump = ReadJson(folder_ / "state.json");
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["scene"], "Meadow");
    EXPECT_DOUBLE_EQ(dump["time"].get<double>(), 1.25);  // after the frame that started at 1.0
    // Frames starting at 0, 0.25, 0.5, 0.75 and 1.0 have been completed, which makes five.
    EXPECT_EQ(dump["frame"], 5);
    EXPECT_EQ(dump["config"], nlohmann::json::parse(R"({"coins": 7, "solved": [true, false]})"));
    ASSERT_EQ(dump["buttons"].size(), 2u);
    EXPECT_EQ(dump["buttons"][0]["name"], "Btn_Play");
    EXPECT_EQ(dump["buttons"][0]["enabled"], true);
    EXPECT_EQ(dump["buttons"][1]["name"], "Btn_Asleep");
    EXPECT_EQ(dump["buttons"][1]["enabled"], false);
    for (const auto& button : dump["buttons"])  // where a finger or a script would press it
        for (const char* key : {"x", "y", "width", "height", "picture", "parent"})
            EXPECT_TRUE(button.contains(key)) << key;
    // Btn_Play has an audio source as well, yet only the music is expected in this list; what the
    // button played is looked for in audio_record.
    EXPECT_EQ(dump["audio_objects"], nlohmann::json::parse(R"([{"name": "BgMusic", "clip": "tune",
                                                                "volume": 1.0, "loop": true, "playing": true}])"));
    // The music began while the scene was built, so the pop from the tap at 0.5 s comes second, at
    // index 1.
    ASSERT_EQ(dump["audio_record"].size(), 2u);
    EXPECT_EQ(dump["audio_record"][1]["source"], "Btn_Play");
    EXPECT_EQ(dump["audio_record"][1]["clip"], "pop");
    EXPECT_DOUBLE_EQ(dump["audio_record"][1]["time"].get<double>(), 0.5);
    // The volume was set as the float 0.8f, which is not quite 0.8 once widened to a double, hence
    // the tolerance.
    EXPECT_NEAR(dump["audio_record"][1]["volume"].get<double>(), 0.8, 1e-6);
    EXPECT_FALSE(fs::exists(folder_ / "state.json.partial"));
}

TEST_F(HeadlessRunnerTest, AShotDrawsThatFrameAndOnlyThatFrameIntoThePicture) {
    options_.window_width = 300;
    options_.window_height = 400;
    // Both shots ask for the same moment, so one drawn frame has to serve two files.
    options_.shots = {{(folder_ / "a.png").string(), 1.0}, {(folder_ / "b.png").string(), 1.0}};
    int passes = 0;
    scenes_.Add("Meadow", [&](SceneBuilder& b) {
        SceneObject& walker = b.AddObject("Walker");
        walker.image = Image{};
        // One world unit a second, so the drawn place tells the frame.
        b.engine().tweens().MoveTo(walker, {10, 0, 0}, {.duration = 10, .ease = Ease::Linear});
        b.AddController<PassCounter>(b.AddObject("Fade"), "PassCounter").passes = &passes;
    });

    ASSERT_EQ(Run(FakeShots()), 0);
    EXPECT_EQ(shot_.size, std::make_pair(300, 400));
    EXPECT_EQ(shot_.frames_drawn, 1);  // both files from the one frame
    ASSERT_EQ(shot_.drawn_x.size(), 1u);
    EXPECT_NEAR(shot_.drawn_x[0], 1.25, 1e-4);  // drawn as the frame from 1.0 s ends at 1.25 s
    // The clock already stands at the end of the frame when the files are saved: 1.0 + 0.25, the
    // same for both.
    EXPECT_EQ(shot_.saved_at, (std::vector<double>{1.25, 1.25}));
    // 2 s of 0.25 s frames, each with one drawing pass: the shot's frame was not drawn twice.
    EXPECT_EQ(passes, 8);
    EXPECT_TRUE(fs::exists(folder_ / "a.png"));
    EXPECT_TRUE(fs::exists(folder_ / "b.png"));
}

TEST_F(HeadlessRunnerTest, ALaterSceneThatFailsEndsOnTheErrorScreenNotInAFailedRun) {
    // The tap comes two frames before the dump, so the failed load has been dealt with by the time
    // the state is written.
    options_.taps = {{"Btn_Go", 0.5}};
    options_.dumps = {{(folder_ / "state.json").string(), 1.0}};
    scenes_.Add("Meadow", [](SceneBuilder& b) {
        SceneObject& go = b.AddObject("Btn_Go");
        go.image = Image{};
        go.button = Button{true, "test", [&engine = b.engine()] { engine.scenes().RequestLoad("Nowhere"); }};
    });
    // Only a first scene that does not load fails the run, as the MissingFirstScene case below
    // shows; here the game has already begun, and the player gets a button back.
    EXPECT_EQ(Run(), 0);
    const nlohmann::json dump = ReadJson(folder_ / "state.json");
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["scene"], "(error screen)");
    EXPECT_NE(dump["load_error"].get<std::string>().find("\"Nowhere\""), std::string::npos) << dump["load_error"];
    ASSERT_EQ(dump["buttons"].size(), 1u);
    EXPECT_EQ(dump["buttons"][0]["name"], "Btn_Back");
}

struct SignalCase {
    int signal;
    const char* name;
    // GoogleTest finds this by argument lookup and prints the signal's name in messages instead of
    // the raw bytes of the struct.
    friend void PrintTo(const SignalCase& c, std::ostream* out) { *out << c.name; }
};

class SignalEnd : public HeadlessRunnerTest, public ::testing::WithParamInterface<SignalCase> {};

// The machine shutting down, or a script's Ctrl+C, ends a headless run the
// way closing the window ends the game: after the frame under way, with the
// quit notice that saves what the child earned, and as a run that went well.
TEST_P(SignalEnd, EndsTheRunAfterTheFrameWithTheQuitNotice) {
    options_.run_seconds.reset();  // the game would go on for an hour of game time
    int quit_notices = 0;
    std::uint64_t frames_at_quit = 0;
    // Declared outside the hook so that it lives until the test ends; a local one would be
    // destroyed as soon as the hook returned.
    Subscription quit;
    // Takes the place of the fixture's hook, so engine_ is filled here as well.
    game_.on_engine_ready = [&](Engine& engine) {
        engine_ = &engine;
        quit = engine.app().quit_notice().Subscribe([&] {
            ++quit_notices;
            frames_at_quit = engine.frame_count();
        });
    };
    // Frame number 3 (the fourth) is under way when the signal comes.
    game_.before_frame = [](Engine& engine) {
        if (engine.frame_count() == 3) std::raise(GetParam().signal);
    };
    scenes_.Add("Meadow", [](SceneBuilder& b) { b.AddObject("Grass"); });

    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(quit_notices, 1);
    // The signal came while the count stood at 3. A count of 4 shows that this frame was completed
    // before the notice went out; 3 would mean the run broke off in the middle of it.
    EXPECT_EQ(frames_at_quit, 4u);
    EXPECT_TRUE(log_.Contains(std::string("headless run ended on ") + GetParam().name)) << GetParam().name;
    EXPECT_FALSE(log_.Contains("the game did not quit"));
}

INSTANTIATE_TEST_SUITE_P(HeadlessRunner, SignalEnd,
                         ::testing::Values(SignalCase{SIGTERM, "SIGTERM"}, SignalCase{SIGINT, "SIGINT"}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return info.param.name; });

// One way for a run to fail. The arrange function spoils a setup that would otherwise succeed, and
// logged is just a fragment, since the full message holds the path of a folder whose name differs
// from run to run.
struct FailureCase {
    std::string name;
    std::function<void(LaunchOptions&, GameDefinition&, const fs::path& folder)> arrange;
    bool shots_possible;
    std::string logged;
};

class RunFailure : public HeadlessRunnerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RunFailure, EndsWithExitCodeOneAndSaysWhy) {
    scenes_.Add("Meadow", [](SceneBuilder& b) { b.AddObject("Grass"); });
    // Called after SetUp and after the scene was added, so a case only has to change the one thing
    // that makes it fail.
    GetParam().arrange(options_, game_, folder_);
    EXPECT_EQ(Run(GetParam().shots_possible ? FakeShots() : HeadlessRunner::ShotTargetFactory{}), 1);
    EXPECT_TRUE(log_.Contains(GetParam().logged)) << GetParam().logged;
}

INSTANTIATE_TEST_SUITE_P(
    HeadlessRunner, RunFailure,
    ::testing::Values(
        FailureCase{"MissingFirstScene",
                    [](LaunchOptions&, GameDefinition& g, const fs::path&) { g.first_scene = "Nowhere"; }, true,
                    "the first scene \"Nowhere\" did not load"},
        FailureCase{"NoPictureToDrawInto",
                    [](LaunchOptions& o, GameDefinition&, const fs::path& f) { o.shots = {{(f / "x.png").string(), 0.5}}; }, false,
                    "x.png\" at 0.500 s not saved"},
        FailureCase{"ShotAfterTheEnd",
                    [](LaunchOptions& o, GameDefinition&, const fs::path& f) { o.shots = {{(f / "late.png").string(), 5}}; }, true,
                    "late.png\" at 5.000 s never came: the run ended at 2.000 s"},
        FailureCase{"DumpIntoAMissingFolder",
                    [](LaunchOptions& o, GameDefinition&, const fs::path& f) {
                        // The two folders in between do not exist, and the case relies on the run
                        // not creating them.
                        o.dumps = {{(f / "no" / "such" / "s.json").string(), 0.5}};
                    },
                    true, "s.json\" at 0.500 s not written"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

}  // namespace
}  // namespace meadow
