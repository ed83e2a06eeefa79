/*
 * Runs a headless game on scripted scenes, makes a chosen scene fail to build, and checks the
 * screen shown in its place: its texts and buttons, the music that plays on, the saved coins and
 * the number of log lines. The fixture registers a start-up scene and a category scene. A test
 * marks a name as broken before that scene is built, steps frames until its load is asked for,
 * then steps once more to have it carried out. The wrapping cases at the end need no engine and
 * call the text function directly.
 */
#include "platform/engine/error_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <set>

#include "navigation/initiate.h"
#include "platform/app/app_services.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/headless/headless_driver.h"
#include "platform/store/memory_store.h"
#include "support/engine_fixture.h"

namespace meadow {
namespace {

using testing::AddButton;

// Scenes written in code; a name in `broken` fails as a damaged file does.
class SourceWithFaults : public SceneSource {
public:
    ScriptedSceneSource scripts;
    std::set<std::string> broken;

    // The set is looked up on each call, so a test can break or mend a scene between two loads. A
    // broken scene fails before its script runs, so nothing has been added to the builder by then.
    bool Build(const std::string& name, SceneBuilder& builder, std::string& error) override {
        if (broken.count(name)) {
            error = name + ".json: object \"Board\": field \"Count\" needs a whole number";
            return false;
        }
        return scripts.Build(name, builder, error);
    }
};

// Keeps its object across scenes from its start step, as the start-up
// scene keeps the music.
class KeepAcrossScenes : public Controller {
public:
    // Without this the music would go away with the start-up scene, and the tests that expect one
    // BgMusic beside the error screen would find none.
    void Start() override { engine().scenes().MakePersistent(object()); }
};

class ErrorScreenTest : public ::testing::Test {
protected:
    ErrorScreenTest() {
        source_.scripts.Add("Startup", [](SceneBuilder& b) {
            SceneObject& music = b.AddObject("BgMusic");
            AudioSource& tune = b.AddAudioSource(music);
            tune.set_clip(std::make_shared<AudioClip>(AudioClip{"theme", 60.0, ""}));
            // Looping from the start keeps the tune playing however many frames a test steps, so a
            // silent tune means that something stopped it.
            tune.set_loop(true);
            tune.set_play_on_start(true);
            b.AddController<KeepAcrossScenes>(music, "KeepAcrossScenes");
            // Captures the engine and not b: the command runs on a later tap, when this function
            // and its parameter are long over.
            AddButton(b, "Btn_Play", {0, 0, 0}, [&engine = b.engine()] {
                Initiate::Fade(engine, "CategoryScene", kBlack, 6.f);
            });
        });
        source_.scripts.Add("CategoryScene", [](SceneBuilder& b) { b.AddObject("Categories"); });
        HeadlessDriver::Options options;
        options.error_screen = true;
        options.store = &store_;
        driver_ = std::make_unique<HeadlessDriver>(source_, registry_, options);
        // Progress saved before any scene is loaded; the way back to the start must leave these 35
        // coins as they are.
        store_.SetInt("RemainCoins", 35);
        store_.Commit();
    }

    Engine& engine() { return driver_->engine(); }
    SceneManager& scenes() { return engine().scenes(); }
    bool OnErrorScreen() { return scenes().active_scene_name() == kErrorScreenScene; }

    // Steps until the scene is asked for; the count of frames it took.
    int StepUntilAskedFor(const std::string& scene, int limit = 200) {
        // Looks before it steps, so a scene already asked for gives 0, and the load is still
        // pending on return: the caller's next Step carries it out. Running out of frames gives
        // -1, which is why callers assert a result of at least 0.
        for (int frames = 0; frames < limit; ++frames) {
            if (scenes().pending_load() == scene) return frames;
            driver_->Step();
        }
        return -1;
    }

    // Counts matching lines over the whole captured log, not just the last frame, so two failures
    // in one test add up to 2.
    int Lines(std::string_view fragment) const {
        const auto& lines = driver_->captured_log().lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        }));
    }

    // Counts instead of using Find, which hands back a single object and would hide a second one
    // of the same name.
    int Roots(std::string_view name) {
        const auto roots = scenes().roots();
        return static_cast<int>(
            std::count_if(roots.begin(), roots.end(), [&](SceneObject* r) { return r->name() == name; }));
    }

    // The drawn text must equal the whole of the given one; ShowsPart is for a piece of a longer
    // text.
    bool Shows(std::string_view text) {
        const auto& texts = driver_->recording().texts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // The piece must lie within one drawn text, and a line break inside it would prevent a match.
    bool ShowsPart(std::string_view fragment) {
        const auto& texts = driver_->recording().texts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& text) { return text.find(fragment) != std::string::npos; });
    }

    // From the start-up scene, through the play button's fade, to the error
    // screen of a broken category scene.
    void FailOnTheWayToCategories() {
        // Broken before the start-up scene loads, which does no harm: the name is only looked up
        // when the category scene itself is built.
        source_.broken.insert("CategoryScene");
        driver_->Load("Startup");
        ASSERT_TRUE(driver_->Tap("Btn_Play"));
        ASSERT_GE(StepUntilAskedFor("CategoryScene"), 0);
        driver_->Step();
        ASSERT_TRUE(OnErrorScreen());
    }

    // The driver is built on the source, the registry and the store, and sees later changes to the
    // source. They are declared before it because members are destroyed in reverse order, so the
    // driver goes first.
    SourceWithFaults source_;
    ControllerRegistry registry_;
    MemoryStore store_;
    std::unique_ptr<HeadlessDriver> driver_;
};

struct LaterFailureCase {
    std::string name;
    float fade_damp;  // 0: the scene is asked for directly
};
// GoogleTest finds this by the argument's type and prints the case name in messages, in place of
// the raw bytes of the struct.
void PrintTo(const LaterFailureCase& c, std::ostream* out) { *out << c.name; }

// The fixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class LaterFailure : public ErrorScreenTest, public ::testing::WithParamInterface<LaterFailureCase> {};

TEST_P(LaterFailure, ShowsTheErrorScreenInTheNextFrameWithNothingCoveringItAndSaysSoOnce) {
    source_.broken.insert("CategoryScene");
    driver_->Load("Startup");
    if (GetParam().fade_damp > 0)
        Initiate::Fade(engine(), "CategoryScene", kBlack, GetParam().fade_damp);
    else
        scenes().RequestLoad("CategoryScene");
    ASSERT_GE(StepUntilAskedFor("CategoryScene"), 0);

    // This one step must both try the load and put up the error screen, with no empty frame
    // between.
    driver_->Step();
    ASSERT_TRUE(OnErrorScreen());
    EXPECT_TRUE(scenes().showing_failure_screen());
    EXPECT_EQ(scenes().Find("Btn_Play"), nullptr);
    // A fade left behind by the old scene would lie over the error screen.
    EXPECT_EQ(scenes().Find("Fader"), nullptr);
    // Each frame is checked before the next step, so the first one counts too, and a cover that
    // only fades in later is caught within the 60 frames.
    for (int frame = 0; frame < 60; ++frame) {
        for (const auto& fill : driver_->recording().fills()) EXPECT_LE(fill.visible().a, 0.f);
        EXPECT_TRUE(Shows(kErrorScreenTitle));
        driver_->Step();
    }
    EXPECT_TRUE(OnErrorScreen());
    // Counted after those frames, so a message repeated every frame would show up here.
    EXPECT_EQ(Lines("could not be loaded"), 1);
    EXPECT_EQ(Lines("CategoryScene.json: object \"Board\""), 1);
    // The small print names the file and the object for whoever mends it.
    EXPECT_TRUE(ShowsPart("CategoryScene.json:"));
    EXPECT_TRUE(ShowsPart("object \"Board\""));
    // The music plays on, once.
    ASSERT_EQ(Roots("BgMusic"), 1);
    EXPECT_TRUE(scenes().Find("BgMusic")->audio()->IsPlaying());
    EXPECT_FALSE(engine().NeedsFrames());  // a still screen lets the tablet rest
}

// The last argument makes each case name part of the test's name, so the names must be unique and
// hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(ErrorScreen, LaterFailure,
                         ::testing::Values(LaterFailureCase{"Directly", 0}, LaterFailureCase{"ThroughAFade", 6.f},
                                           LaterFailureCase{"ThroughASlowFade", 2.5f}),
                         [](const auto& info) { return info.param.name; });

struct WayBack {
    std::string name;
    // Only asks for the way back; the test itself takes the step after which the start-up scene
    // must be open.
    std::function<void(HeadlessDriver&)> press;
};
void PrintTo(const WayBack& c, std::ostream* out) { *out << c.name; }

class BackToStart : public ErrorScreenTest, public ::testing::WithParamInterface<WayBack> {};

TEST_P(BackToStart, TheButtonOpensTheStartUpSceneAfreshAndLeavesProgressAlone) {
    FailOnTheWayToCategories();
    ASSERT_NE(scenes().Find(kErrorScreenBackButton), nullptr);
    EXPECT_EQ(scenes().Find(kErrorScreenQuitButton), nullptr);
    EXPECT_TRUE(Shows("Back to the start"));

    GetParam().press(*driver_);
    driver_->Step();
    EXPECT_EQ(scenes().active_scene_name(), "Startup");
    EXPECT_FALSE(scenes().showing_failure_screen());
    EXPECT_NE(scenes().Find("Btn_Play"), nullptr);
    // The start-up scene makes the music anew; the old one does not play beside it.
    ASSERT_EQ(Roots("BgMusic"), 1);
    EXPECT_TRUE(scenes().Find("BgMusic")->audio()->IsPlaying());
    EXPECT_EQ(store_.GetInt("RemainCoins", 0), 35);
    EXPECT_FALSE(engine().app().quit_requested());

    // The way on is open again once the scene is mended.
    source_.broken.clear();
    // The button belongs to the newly built scene, so this also shows that its command and the
    // fade work a second time.
    ASSERT_TRUE(driver_->Tap("Btn_Play"));
    ASSERT_GE(StepUntilAskedFor("CategoryScene"), 0);
    driver_->Step();
    EXPECT_EQ(scenes().active_scene_name(), "CategoryScene");
}

INSTANTIATE_TEST_SUITE_P(ErrorScreen, BackToStart,
                         ::testing::Values(WayBack{"Tap", [](HeadlessDriver& d) { ASSERT_TRUE(d.Tap(kErrorScreenBackButton)); }},
                                           WayBack{"Escape",
                                                   [](HeadlessDriver& d) {
                                                       // The key is only queued here, and the step below
                                                       // lets a frame read it.
                                                       d.engine().QueueKey(Key::Back);
                                                       d.Step();
                                                   }}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ErrorScreenTest, ABrokenStartUpSceneGivesAQuitButtonThatEndsTheGame) {
    source_.broken.insert("Startup");
    driver_->Load("Startup");
    ASSERT_TRUE(OnErrorScreen());
    EXPECT_EQ(scenes().Find(kErrorScreenBackButton), nullptr);
    EXPECT_TRUE(Shows("Close the game"));
    engine().QueueKey(Key::Back);  // Escape must not end the game by surprise
    // One frame to read the key and one more for anything it might have set going.
    driver_->StepFrames(2);
    EXPECT_FALSE(engine().app().quit_requested());

    EXPECT_TRUE(driver_->Tap(kErrorScreenQuitButton));
    EXPECT_TRUE(engine().app().quit_requested());
    EXPECT_EQ(Lines("could not be loaded"), 1);
}

TEST_F(ErrorScreenTest, WhenTheStartUpSceneFailsOnTheWayBackTheScreenStaysAndStillAnswers) {
    FailOnTheWayToCategories();
    // Broken only now, since the first load of the start-up scene had to succeed to get this far.
    source_.broken.insert("Startup");
    ASSERT_TRUE(driver_->Tap(kErrorScreenBackButton));
    driver_->Step();
    ASSERT_TRUE(OnErrorScreen());
    // The error screen has the same scene name after both failures, so the error text is what
    // proves that the second load was tried.
    EXPECT_NE(scenes().last_load_error().find("\"Startup\""), std::string::npos);
    // Nowhere left to go back to: the button now closes the game.
    EXPECT_EQ(scenes().Find(kErrorScreenBackButton), nullptr);
    ASSERT_EQ(Roots("BgMusic"), 1);  // kept: the new one was never made
    EXPECT_TRUE(driver_->Tap(kErrorScreenQuitButton));
    EXPECT_TRUE(engine().app().quit_requested());
    // One line for the category scene and one for the start-up scene.
    EXPECT_EQ(Lines("could not be loaded"), 2);
}

struct WrapCase {
    std::string name;
    std::string text;
    std::size_t width;
    std::size_t lines;
    std::string shown;
};
void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class Wrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, BreaksAtSpacesWithinTheWidthAndShowsNothingHarmful) {
    EXPECT_EQ(WrapForScreen(GetParam().text, GetParam().width, GetParam().lines), GetParam().shown);
}

// "a.json: object" is exactly 14 characters and just fits its width. The return and escape bytes
// after "two" give one space between them, while the printable "[2J" stays. The two bytes of a
// valid letter are kept, but a stray byte and a cut-off sequence each become a question mark. With
// two lines of 5, "cc dd" gives way to "cc...", so the dots count towards the width.
INSTANTIATE_TEST_SUITE_P(
    ErrorScreen, Wrap,
    ::testing::Values(WrapCase{"AtSpaces", "a.json: object \"Card\": bad", 14, 5, "a.json: object\n\"Card\": bad"},
                      WrapCase{"LongWordCut", "abcdefghij", 4, 5, "abcd\nefgh\nij"},
                      WrapCase{"ControlBytesAreSpaces", "one\ntwo\r\x1b[2Jthree", 40, 5, "one two [2Jthree"},
                      WrapCase{"BrokenUtf8", "L\xc3\xb6we \xff\xc3", 20, 5, "L\xc3\xb6we ??"},
                      WrapCase{"TooManyLines", "aa bb cc dd ee", 5, 2, "aa bb\ncc..."}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace meadow
