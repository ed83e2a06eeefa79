/*
 * Loads a scripted "Startup" scene through the headless driver and checks what its controller
 * leaves behind. The tests follow three audio objects through later scene loads, the asset lists
 * and stored progress into shared state, and the title's scale frame by frame. Config and
 * AssetCatalogue are static state that outlives a scene and an engine, so the fixture resets both
 * around each test.
 */
#include "state/initialising_script.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "state/asset_catalogue.h"
#include "state/config.h"
#include "state/stored_progress.h"
#include "support/engine_fixture.h"

namespace meadow {
namespace {

PictureRef Picture_(std::string name) { return std::make_shared<Picture>(Picture{std::move(name), "", 1, 1}); }
ClipRef Clip(std::string name) { return std::make_shared<AudioClip>(AudioClip{std::move(name), 0.5, ""}); }

class InitialisingScriptTest : public ::testing::Test, protected testing::EngineFixture {
protected:
    void SetUp() override {
        Config::ResetToProcessStart();
        AssetCatalogue::Clear();
        scenes.Add("Startup", [](SceneBuilder& b) {
            b.AddAudioSource(b.AddObject("AudioSource"));
            // A volume set here, 0.2, lets the tests tell a source that kept its setting from one
            // that was changed on the way.
            b.AddAudioSource(b.AddObject("BgMusic")).set_volume(0.2f);
            SceneObject& names = b.AddObject("ObjectAudio");
            AudioSource& name_source = b.AddAudioSource(names);
            SceneObject& title = b.AddObject("Title");
            // Starts inactive, so a test that finds it active after the load knows the script
            // switched it on.
            title.SetActive(false);
            // A scale other than 1 shows whether the animation ends at the object's own size or
            // merely at unit scale.
            title.set_local_scale({2, 2, 1});
            auto& script = b.AddController<InitialisingScript>(b.AddObject("Start"), "InitialisingScript");
            script.AnimalImages = {Picture_("lion"), Picture_("cat")};
            script.FruitsCards = {Picture_("cover")};
            script.UiClips = {Clip("Ui_13"), Clip("Ui_17")};
            script.ObjectClips = {Clip("lion")};
            script.ObjectAudioSource = &name_source;
            script.Animator = &title;
        });
        scenes.Add("Menu", [](SceneBuilder& b) { b.AddObject("menu"); });
    }
    void TearDown() override {
        Config::ResetToProcessStart();
        AssetCatalogue::Clear();
    }
};

TEST_F(InitialisingScriptTest, KeepsTheThreeAudioObjectsExactlyOnceThroughEverySceneChange) {
    Driver().Load("Startup");
    for (int i = 0; i < 3; ++i) Driver().Load("Menu");
    for (const char* name : {"AudioSource", "BgMusic", "ObjectAudio"}) {
        int count = 0;
        for (SceneObject* root : engine().scenes().roots()) count += root->name() == name;
        EXPECT_EQ(count, 1) << name;
    }
    // The title is an ordinary object of the start-up scene, so it must go with that scene while
    // the audio objects stay.
    EXPECT_EQ(engine().scenes().Find("Title"), nullptr);
    EXPECT_FLOAT_EQ(engine().scenes().Find("BgMusic")->audio()->volume(), 0.2f);
}

TEST_F(InitialisingScriptTest, AStartupSceneThatComesAgainKeepsTheFirstAudioObjectsAndTheirVolumes) {
    Driver().Load("Startup");
    AudioSource* music = engine().scenes().Find("BgMusic")->audio();
    music->set_volume(0);  // the music switch turned off
    // Each return to "Startup" builds three new audio objects, with the music at 0.2 again; these
    // must give way to the silenced first ones.
    for (int visit = 0; visit < 3; ++visit) {
        Driver().Load("Menu");
        Driver().Load("Startup");
    }
    Driver().Load("Menu");
    for (const char* name : {"AudioSource", "BgMusic", "ObjectAudio"}) {
        int count = 0;
        for (SceneObject* root : engine().scenes().roots()) count += root->name() == name;
        EXPECT_EQ(count, 1) << name;
    }
    // Four loads of "Startup" built 4 x 3 = 12 audio objects, of which the first three remain.
    EXPECT_EQ(engine().scenes().persistent_count(), 3u);
    // Comparing the pointer shows it is the very first source, which a count by name cannot tell
    // from a later copy.
    EXPECT_EQ(engine().scenes().Find("BgMusic")->audio(), music);
    EXPECT_EQ(music->volume(), 0);
}

TEST_F(InitialisingScriptTest, PublishesTheCatalogueAndLoadsTheStoredProgress) {
    // The store must be filled before the load, because the progress is read while the start-up
    // scene runs.
    Driver().store().SetInt(kCoinsKey, 45);
    Driver().store().SetInt(kNormalLevelKey, 3);
    Driver().Load("Startup");
    ASSERT_TRUE(AssetCatalogue::AnimalSprites);
    EXPECT_EQ(AssetCatalogue::AnimalSprites->size(), 2u);
    EXPECT_EQ(AssetCatalogue::AnimalSprites->front()->name, "lion");
    EXPECT_EQ(AssetCatalogue::FruitsCovers->size(), 1u);
    ASSERT_TRUE(AssetCatalogue::UiSounds);
    EXPECT_EQ(AssetCatalogue::UiSounds->at(1)->name, "Ui_17");
    Driver().Load("Menu");  // the catalogue outlives the start-up scene
    EXPECT_EQ(AssetCatalogue::ObjectSounds->front()->name, "lion");
    EXPECT_EQ(Config::CoinsCount, 45);
    EXPECT_EQ(Config::NormallevelCount, 3);
    // No easy level was stored, so this one takes its default of 1.
    EXPECT_EQ(Config::EasylevelCount, 1);
}

TEST_F(InitialisingScriptTest, TheTitleSpringsInFromNothingToItsOwnSize) {
    Driver().Load("Startup");
    SceneObject* title = engine().scenes().Find("Title");
    ASSERT_TRUE(title->active_self());
    float largest = 0;
    for (int frame = 0; frame < 72; ++frame) {
        // Sampled before each step, so the scale right after the load counts too.
        largest = std::max(largest, title->local_scale().x);
        Driver().Step();
    }
    EXPECT_GT(largest, 2.0f);  // it overshoots on the way
    // Exact equality: by the 72nd step the animation must have settled on the scale the scene
    // gave, not just near it.
    EXPECT_EQ(title->local_scale(), (Vec3{2, 2, 1}));
    EXPECT_EQ(engine().scenes().active_scene_name(), "Startup");  // it never moves on by itself
}

}  // namespace
}  // namespace meadow
