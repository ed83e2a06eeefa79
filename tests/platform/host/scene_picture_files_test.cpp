/*
 * Checks that a scene's picture files can be listed by building the scene without creating or
 * starting its controllers. The scene is scripted, and each object in it stands for one rule of
 * the list.
 */
#include "platform/host/scene_picture_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_definition.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/scene_builder.h"

namespace meadow {
namespace {

// Makes a new Picture at each call, so two objects showing "bg.png" hold different pictures, and
// only the file name can reveal the repeat.
PictureRef PictureOf(const std::string& file) { return std::make_shared<Picture>(Picture{file, file, 1, 1}); }

void Show(SceneObject& object, const std::string& file) {
    object.image.emplace();
    object.image->picture = PictureOf(file);
}

// Builds the scene only: a controller of it is made but never started.
class NeverStart : public Controller {
public:
    void OnCreate() override { ADD_FAILURE() << "the scene was created"; }
    void Start() override { ADD_FAILURE() << "the scene was started"; }
};

TEST(ScenePictureFilesTest, ListsEveryPictureOfTheSceneOnceInTheOrderOfItsObjects) {
    ScriptedSceneSource scenes;
    scenes.Add("Startup", [](SceneBuilder& b) {
        SceneObject& background = b.AddObject("Background");
        Show(background, "bg.png");
        SceneObject& title = b.AddObject("Title", &background);
        Show(title, "title.png");
        b.AddObject("Empty");
        SceneObject& hidden = b.AddObject("Hidden");
        Show(hidden, "button.png");
        hidden.SetActive(false);
        Show(b.AddObject("Again"), "bg.png");
        b.AddController<NeverStart>(b.AddObject("Script"), "NeverStart");
    });
    ControllerRegistry controllers;
    GameDefinition game;
    game.controllers = &controllers;
    game.scenes = &scenes;
    // A child follows its parent, the inactive Hidden still counts, Empty adds nothing, and the
    // second "bg.png" is dropped in favour of its first place.
    EXPECT_EQ(ScenePictureFiles(game, "Startup"), (std::vector<std::string>{"bg.png", "title.png", "button.png"}));
    // An unknown scene gives an empty list, not an exception.
    EXPECT_TRUE(ScenePictureFiles(game, "NoSuchScene").empty());
}

}  // namespace
}  // namespace meadow
