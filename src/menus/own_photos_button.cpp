/*
 * Settles once, as the screen starts, whether the photo set can be pressed: the pairs of the board
 * named in Config::GameModeName are weighed against the pictures in AssetCatalogue::PhotoSprites.
 * The result drives the button, its tint and the count together, so the three agree.
 */
#include "menus/own_photos_button.h"

#include <string_view>

#include "platform/engine/engine.h"
#include "platform/scene/controller_registry.h"
#include "platform/scene/scene_object.h"
#include "state/asset_catalogue.h"
#include "state/config.h"

namespace meadow {
namespace {

// Grey enough to read as "not yet", light enough that the camera stays clear.
constexpr Color kGreyed{0.55f, 0.55f, 0.55f, 0.8f};

}  // namespace

int PairsOnBoard(const std::string& board_scene) {
    static constexpr struct {
        std::string_view scene;
        int pairs;
    } kBoards[] = {{"GameScene_Tiny", 2}, {"GameScene_Easy", 3}, {"GameScene_Normal", 6}, {"GameScene_Hard", 8}};
    for (const auto& board : kBoards)
        if (board.scene == board_scene) return board.pairs;
    return 0;
}

void OwnPhotosButton::Start() {
    if (!Button) {
        engine().log().Error("category menu: the photos' button is missing");
        return;
    }
    SceneObject& button = *Button;
    const SharedPictures& photos = AssetCatalogue::PhotoSprites;
    // A null set counts as no photos at all.
    const int have = photos ? static_cast<int>(photos->size()) : 0;
    // With 5 photos, the Hard board gives 8 - 5 = 3 missing. With 10 it gives -2, which is why
    // readiness tests for zero or less.
    const int missing = PairsOnBoard(Config::GameModeName) - have;
    const bool ready = missing <= 0;
    if (button.button) button.button->enabled = ready;
    if (button.image) button.image->color = ready ? kWhite : kGreyed;
    // The count is optional, so its absence is not logged as the button's is.
    if (!MissingCount) return;
    MissingCount->SetActive(!ready);
    if (!ready && MissingCount->text)
        MissingCount->text->text = missing == 1 ? Tr("{} more photo", missing) : Tr("{} more photos", missing);
}

void RegisterOwnPhotosButton(ControllerRegistry& registry) {
    registry.Register<OwnPhotosButton>(
        "OwnPhotosButton", [](ControllerType::Builder<OwnPhotosButton>& t) {
        t.Field("Button", &OwnPhotosButton::Button);
        t.Field("MissingCount", &OwnPhotosButton::MissingCount);
    });
}

}  // namespace meadow
