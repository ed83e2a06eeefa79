// Every text of every screen readable in every language: each character has
// a glyph in the game's font and each line fits the button or panel it sits
// on. A language's texts come from its catalogue in the built media, where
// there is one; without it the screen shows, and is checked in, English.
// Run from the build folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "navigation/grown_ups_corner.h"
#include "navigation/parental_gate.h"
#include "platform/app/languages.h"
#include "platform/app/log_text.h"
#include "platform/engine/texts.h"
#include "platform/loader/language_media.h"
#include "platform/loader/mo_catalogue.h"
#include "platform/scene/scene_builder.h"
#include "platform/sdl/text_fit.h"
#include "platform/store/memory_store.h"
#include "state/asset_catalogue.h"
#include "state/config.h"
#include "support/menu_scene_source.h"
#include "support/scene_files.h"
#include "support/whole_game.h"

namespace meadow {
namespace {

constexpr const char* kFont = "media/fonts/Andika-Bold.ttf";

class TextFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kFont)) << "run the tests from the build folder";
        libraries_ = std::make_unique<SdlLibraries>(captured_.log(), SdlLibraries::Wants{.video = false, .audio = false});
        std::string error;
        check_ = std::make_unique<TextFitCheck>(kFont, error);
        ASSERT_TRUE(error.empty()) << error;
    }
    void TearDown() override {
        Config::ResetToProcessStart();
        AssetCatalogue::Clear();
    }

    CapturedLog captured_;
    std::unique_ptr<SdlLibraries> libraries_;
    std::unique_ptr<TextFitCheck> check_;
};

// The check itself, on a small screen of its own: a button too narrow for
// its words and letters the font does not have are both named.
TEST_F(TextFitTest, ALetterWithoutAGlyphAndAnOverflowingLineAreNamed) {
    ScriptedSceneSource source;
    const ControllerRegistry no_controllers;
    const struct {
        const char* text;
        float box_width;
        const char* problem;  // empty: it fits
    } cases[] = {
        {"Sprache", 3.0f, ""},
        {"Язык\nРусский", 3.0f, ""},
        {"Schwierigkeitsgradeinstellung", 3.0f, "units wide in a box of 3.00"},
        {"Fits\nbut this second line does not", 3.0f, "\"but this second line does not\" is"},
        {"言語", 3.0f, "no glyph for U+8A00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> problems = check_->Problems(c.text, 0.22f, 1.0f, c.box_width);
        if (std::string(c.problem).empty()) {
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            ASSERT_FALSE(problems.empty());
            EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
        }
    }

    // In a scene: the box is the label's own picture, or its parent's.
    source.Add("Fixture", [](SceneBuilder& b) {
        SceneObject& button = b.AddObject("Button");
        button.image = Image{};
        button.image->width = 2.0f;
        button.text = TextLabel{"Zurück zum Anfang des Spiels", 0.3f, kBlack, TextAlign::Center, ""};
        SceneObject& inside = b.AddObject("Inside", &button);
        inside.text = TextLabel{"OK", 0.3f, kBlack, TextAlign::Center, ""};
    });
    HeadlessDriver driver(source, no_controllers);
    driver.Load("Fixture");
    const auto misfits = check_->Check(driver.engine().scenes().roots(), 7.5f);
    ASSERT_EQ(misfits.size(), 1u);
    EXPECT_EQ(misfits[0].object, "Button");
}

// Every scene, in a phone's and a monitor's window, with the grown-ups'
// corner and check opened on the difficulty screen, in every language.
TEST_F(TextFitTest, EveryTextOfEveryScreenFitsAndHasItsLettersInEveryLanguage) {
    const MediaCatalogue media = testing::GeneratedMedia(captured_.log());
    for (std::size_t language = 0; language < Languages().size(); ++language) {
        const std::string code(Languages()[language].code);
        const auto catalogue = std::filesystem::path("media") / kLanguagesFolder / code / kTextsCatalogueFile;
        MoEntries words;
        if (language > 0 && std::filesystem::exists(catalogue))
            if (auto read = ReadMoCatalogue(catalogue, captured_.log())) words = std::move(*read);
        for (const std::string& scene : testing::SceneNames("scenes")) {
            for (auto [width, height] : {std::pair{540, 960}, std::pair{960, 540}}) {
                SCOPED_TRACE(code + " " + scene + " " + std::to_string(width) + "x" + std::to_string(height));
                LaunchOptions launch;
                launch.start_scene = scene == "Startup" ? "" : scene;
                launch.category = 2;
                launch.difficulty = Difficulty::Easy;
                launch.window_width = width;
                launch.window_height = height;
                MemoryStore store;
                CapturedLog log;
                testing::WholeGame game(launch, {media, store, log.log(), {}});
                Texts::Of(game.engine()).table().Replace(words, log.log());
                game.FramesUntil([&] { return game.engine().scenes().active_scene_name() == scene; }, 5);
                game.FramesUntil([] { return false; }, 1.5);
                ASSERT_EQ(game.engine().scenes().active_scene_name(), scene);
                if (SceneObject* corner = game.engine().scenes().Find("GrownUpsCorner"))
                    corner->FindController<GrownUpsCorner>()->Open();
                if (SceneObject* gate = game.engine().scenes().Find("ParentalGate"))
                    gate->FindController<ParentalGate>()->Show([] {});
                game.Frame();
                for (const TextMisfit& misfit :
                     check_->Check(game.engine().scenes().roots(), game.engine().camera().visible_width()))
                    ADD_FAILURE() << misfit.object << " " << Quoted(misfit.text) << ": " << misfit.problem;
            }
        }
    }
}

}  // namespace
}  // namespace meadow
