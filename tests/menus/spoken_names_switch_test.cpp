// The spoken-names switch reaches the next board: pairs are still named, but
// silently, while the clicks and the applause go on sounding.

#include <string>
#include <vector>

#include "board/board_fixture.h"
#include "menus/register_menus.h"
#include "menus/toggle_music.h"

namespace meadow {
namespace {

// The one scene added here is the switch screen; the test loads the board itself by name. The
// object names matter, because the board's sounds are later sorted by the source they started on.
class SpokenNamesSwitchTest : public testing::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        RegisterMenus(registry);
        // The difficulty screen's two switches, reduced to the buttons; the
        // audio objects come with it, as from the start-up scene.
        scenes.Add("CategoryScene", [this](SceneBuilder& b) {
            b.AddAudioSource(b.AddObject("AudioSource"));
            // Full volume is what the left-on run expects to find on every name, so a change here
            // changes that expectation too.
            b.AddAudioSource(b.AddObject("ObjectAudio")).set_volume(1.0f);
            AudioSource& music = b.AddAudioSource(b.AddObject("BgMusic"));
            music.set_clip(std::make_shared<const AudioClip>(AudioClip{"meadow_theme", 19.2, ""}));
            music.set_loop(true);
            music.set_volume(0.2f);

            SceneObject& music_button = AddSwitch(b, "Btn_Music", {-1.5f, 0, 0}, on_);
            // One controller serves both buttons. Each tap handler keeps a reference to it, so it
            // has to live as long as the buttons do.
            ToggleMusic& toggle = b.AddController<ToggleMusic>(music_button, "ToggleMusic");
            toggle.MusicOn = on_;
            toggle.MusicOff = off_;
            toggle.AudioOn = on_;
            toggle.AudioOff = off_;
            music_button.button->on_tap = [&toggle] { toggle.ToggleMusicBtn(); };
            AddSwitch(b, "Btn_Audio", {1.5f, 0, 0}, on_).button->on_tap = [&toggle] { toggle.ToggleAudioBtn(); };
        });
    }

    // Returns the new object itself, not a copy, so that the caller can still attach what a tap
    // does.
    static SceneObject& AddSwitch(SceneBuilder& b, std::string name, Vec3 at, PictureRef picture) {
        SceneObject& o = b.AddObject(std::move(name));
        o.set_local_position(at);
        o.image = Image{picture};
        o.button = meadow::Button{};
        return o;
    }

    // Copies the matching starts in the order they were recorded, and gives an empty list for a
    // source that never played.
    std::vector<AudioStart> StartsOn(const std::string& source) {
        std::vector<AudioStart> starts;
        for (const AudioStart& start : Driver().audio_record())
            if (start.source_name == source) starts.push_back(start);
        return starts;
    }

    PictureRef on_ = std::make_shared<const Picture>(Picture{"on", "", 1.4f, 1.4f});
    PictureRef off_ = std::make_shared<const Picture>(Picture{"off", "", 1.4f, 1.4f});
};

TEST_F(SpokenNamesSwitchTest, NamesSwitchedOffOnTheDifficultyScreenAreSilentOnTheNextBoard) {
    // Both settings run through the same steps, so the switch is the only difference between them.
    for (const bool switched_off : {false, true}) {
        SCOPED_TRACE(switched_off ? "switched off" : "left on");
        Relaunch();
        Open({.scene = "CategoryScene"});
        if (switched_off) {
            ASSERT_TRUE(Driver().Tap("Btn_Audio"));
        }
        Driver().Load("GameScene_Easy");
        BeginPlay();
        FindEveryPair();
        Driver().RunFor(3.0);  // the level-won pause and the applause
        // Three found pairs show that the board was finished; the counts below rest on that.
        ASSERT_EQ(Board().MatchIndex, 3);

        const std::vector<AudioStart> names = StartsOn("ObjectAudio");
        EXPECT_FALSE(names.empty());  // still started by the board, every time
        for (const AudioStart& name : names) EXPECT_EQ(name.volume, switched_off ? 0.0f : 1.0f) << name.clip;

        int clicks = 0, applause = 0;
        for (const AudioStart& start : StartsOn("AudioSource")) {
            EXPECT_GT(start.volume, 0.0f) << start.clip;
            // Each comparison adds 1 when it holds. Three pairs of two cards make the 6 clicks
            // expected below.
            clicks += start.clip == "Ui_13";
            applause += start.clip == "clapps";
        }
        EXPECT_EQ(clicks, 6);
        EXPECT_EQ(applause, 1);
    }
}

}  // namespace
}  // namespace meadow
