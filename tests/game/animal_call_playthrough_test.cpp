// The real Easy board of animals over the generated media, played by taps:
// a found pair of an animal that has a call is heard saying its name, and
// then making its call, as the child hears it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/game_controller.h"
#include "platform/app/launch_options.h"
#include "platform/audio/audio_source.h"
#include "platform/store/memory_store.h"
#include "state/asset_catalogue.h"
#include "state/config.h"
#include "support/menu_scene_source.h"
#include "support/whole_game.h"

namespace meadow {
namespace {

// Starts a whole game on a fixed launch, whose seed decides the deal, and lets the test drive it
// by taps and frames. SetUp resets the static Config before the game is made and has the mixer
// record the sounds it starts. The test waits out each stage with FramesUntil, picks its pair from
// the board's own groups, and checks the sound twice: live on the audio source, then from the
// recorded starts.
class AnimalCallPlaythrough : public ::testing::Test {
protected:
    void SetUp() override {
        // The path is relative to the working directory. A failure leaves SetUp at once;
        // GoogleTest then skips the test body but still runs TearDown, where resetting a null
        // game_ does nothing.
        ASSERT_TRUE(std::filesystem::exists("scenes/GameScene_Easy.json")) << "run the tests from the build folder";
        Config::ResetToProcessStart();
        media_ = testing::GeneratedMedia(log_.log());
        LaunchOptions launch;
        launch.start_scene = "GameScene_Easy";
        launch.difficulty = Difficulty::Easy;
        launch.category = 2;
        launch.seed = 7;
        game_ = std::make_unique<testing::WholeGame>(launch, testing::WholeGame::Services{media_, store_, log_.log(), {}});
        game_->driver().mixer().set_recording(true);
    }
    void TearDown() override {
        // The game goes first, so it is gone before the static state is reset.
        game_.reset();
        Config::ResetToProcessStart();
        AssetCatalogue::Clear();
    }

    Engine& engine() { return game_->engine(); }
    // Null until a "Board" object with its controller is found, so a wait can poll it.
    GameController* Board() {
        SceneObject* board = engine().scenes().Find("Board");
        return board ? board->FindController<GameController>() : nullptr;
    }
    void Tap(const SceneObject& object) { game_->Tap(object); }
    template <class Ready>
    bool FramesUntil(Ready ready, double seconds) { return game_->FramesUntil(ready, seconds); }

    CapturedLog log_;
    MediaCatalogue media_;
    MemoryStore store_;
    std::unique_ptr<testing::WholeGame> game_;
};

TEST_F(AnimalCallPlaythrough, AFoundAnimalPairIsHeardByItsNameAndThenItsCall) {
    // The preview, cut short by Play!, then every card can be turned.
    ASSERT_TRUE(FramesUntil([&] {
        const SceneObject* start = engine().scenes().Find("Btn_Start");
        return Board() && start && engine().IsPressable(*start);
    }, 30)) << "the Easy board did not offer Play!";
    Tap(*engine().scenes().Find("Btn_Start"));
    GameController& board = *Board();
    ASSERT_TRUE(FramesUntil([&] { return engine().IsPressable(*board.FirstGroup.at(0)); }, 5));

    // The first pair dealt whose animal has a call.
    std::string animal, call_file;
    std::size_t pair = 0;
    for (; pair < board.FirstGroup.size() && animal.empty(); ++pair) {
        const std::string& name = board.FirstGroup[pair]->image->picture_name();
        const auto call = media_.calls().find("objects/animal/" + name);
        if (call != media_.calls().end()) {
            animal = name;
            call_file = media_.FindClip(call->second)->file;
        }
    }
    ASSERT_FALSE(animal.empty()) << "no animal with a call on this board; try another seed";
    // The loop steps once more after a match: one found at index 2 leaves pair at 3, and this
    // brings it back to 2.
    --pair;

    AudioSource& voices = *engine().scenes().Find("ObjectAudio")->audio();
    // Starts recorded before the taps are skipped by this count.
    const std::size_t before = game_->driver().audio_record().size();
    Tap(*board.FirstGroup[pair]);
    Tap(*board.SecondGroup[pair]);
    ASSERT_TRUE(voices.IsPlaying()) << "the name of the " << animal << " is not spoken";
    // Read now, because the same source later holds the call's clip.
    const double name_seconds = voices.clip()->duration_seconds;
    ASSERT_TRUE(FramesUntil([&] { return voices.clip() && voices.clip()->file == call_file; }, name_seconds + 1))
        << "the " << animal << " made no call";
    EXPECT_TRUE(voices.IsPlaying());

    std::vector<AudioStart> heard;
    for (auto it = game_->driver().audio_record().begin() + static_cast<std::ptrdiff_t>(before);
         it != game_->driver().audio_record().end(); ++it)
        if (it->source_name == "ObjectAudio") heard.push_back(*it);
    ASSERT_EQ(heard.size(), 2u) << "the name, then the call";
    // Name and call share one clip name, so only the file, checked above, tells them apart.
    EXPECT_EQ(heard[0].clip, animal);
    EXPECT_EQ(heard[1].clip, animal);
    // A 0.8-second name begun at 10.0 allows a call from 10.8 to one frame later; 1e-9 absorbs
    // rounding.
    EXPECT_GE(heard[1].time, heard[0].time + name_seconds - 1e-9) << "the call came over the name";
    EXPECT_LE(heard[1].time, heard[0].time + name_seconds + game_->driver().frame_time() + 1e-9);
}

}  // namespace
}  // namespace meadow
