// The deal and the pictures a small child could take for one another: the
// game's own catalogue dealt on every board, a set too alike to keep them
// apart, and the small letters chosen by the grown-ups.

#include <algorithm>
#include <string>
#include <vector>

#include "board/board_fixture.h"
#include "platform/app/log.h"
#include "platform/loader/media_catalogue.h"

namespace meadow {
namespace {

using testing::BoardTest;
using testing::PairsOnBoard;

const char* const kBoards[] = {"GameScene_Tiny", "GameScene_Easy", "GameScene_Normal", "GameScene_Hard"};

class LookAlikeDealTest : public BoardTest {
protected:
    std::vector<PictureRef> Dealt() {
        std::vector<PictureRef> faces;
        for (const SceneObject* card : Board().FirstGroup) faces.push_back(card->image->picture);
        return faces;
    }

    static SharedPictures Named(const std::vector<std::vector<std::string>>& pictures) {
        PictureSet set;
        for (const std::vector<std::string>& names : pictures)
            set.push_back(std::make_shared<const Picture>(
                Picture{names.front(), "", 1.0f, 1.2f, std::vector<std::string>(names.begin() + 1, names.end())}));
        return std::make_shared<const PictureSet>(set);
    }
};

// The media the build made, with its table of look-alikes, dealt on many
// boards of every set and difficulty.
TEST_F(LookAlikeDealTest, TheGamesOwnPicturesNeverPutLookAlikesOnOneBoard) {
    std::string error;
    CapturedLog log;
    auto media = MediaCatalogue::FromManifestFile("media/media.json", log.log(), error);
    ASSERT_TRUE(media) << error;
    struct Set {
        const char* name;
        int category;
        SharedPictures* faces;
        int lower_case;
    };
    const Set sets[] = {
        {"alphabet", 0, &AssetCatalogue::AlphabetSprites, 0},
        {"lowercase", 0, &AssetCatalogue::LowerCaseSprites, 1},
        {"number", 1, &AssetCatalogue::NumberSprites, 0},
        {"animal", 2, &AssetCatalogue::AnimalSprites, 0},
        {"bird", 3, &AssetCatalogue::BirdSprites, 0},
        {"vegetable", 4, &AssetCatalogue::VegetableSprites, 0},
        {"fruits", 5, &AssetCatalogue::FruitsSprites, 0},
    };
    int look_alikes_in_the_table = 0;
    for (const Set& set : sets) {
        const auto* ids = media->FindSet(std::string("objects/") + set.name);
        ASSERT_NE(ids, nullptr) << set.name;
        PictureSet pictures;
        for (const std::string& id : *ids) {
            pictures.push_back(media->FindPicture(id));
            look_alikes_in_the_table += static_cast<int>(pictures.back()->look_alikes.size());
        }
        *set.faces = std::make_shared<const PictureSet>(pictures);
    }
    // The table names the swan and the dove, the duck and the goose, b and d, and more.
    ASSERT_GE(look_alikes_in_the_table, 20);

    for (const Set& set : sets)
        for (const char* scene : kBoards)
            for (std::uint64_t seed = 1; seed <= 40; ++seed) {
                SCOPED_TRACE(std::string(set.name) + " on " + scene + ", seed " + std::to_string(seed));
                Relaunch();
                Config::SpriteListName = std::to_string(set.category);
                Config::LowerCaseLetters = set.lower_case;
                Open({.scene = scene, .seed = seed});
                const std::vector<PictureRef> dealt = Dealt();
                ASSERT_EQ(dealt.size(), static_cast<std::size_t>(PairsOnBoard(scene)));
                for (const PictureRef& picture : dealt)
                    ASSERT_NE(std::find((*set.faces)->begin(), (*set.faces)->end(), picture), (*set.faces)->end())
                        << picture->name << " is not of " << set.name;
                for (std::size_t i = 0; i < dealt.size(); ++i)
                    for (std::size_t j = i + 1; j < dealt.size(); ++j)
                        ASSERT_FALSE(LookAlike(*dealt[i], *dealt[j]))
                            << dealt[i]->name << " and " << dealt[j]->name << " share the board";
                ASSERT_EQ(ErrorLines(), 0);
            }
}

// A set in which every picture is like every other cannot be dealt apart:
// the board is dealt all the same, and the log says so once.
TEST_F(LookAlikeDealTest, ASetTooAlikeToKeepApartIsStillDealtAndLogged) {
    AssetCatalogue::AnimalSprites = Named({{"hen", "dove", "swan"}, {"dove", "swan"}, {"swan"}, {"goose", "hen"}});
    Relaunch();
    Open({.scene = "GameScene_Easy", .seed = 3});
    const std::vector<PictureRef> dealt = Dealt();
    ASSERT_EQ(dealt.size(), 3u);
    for (int pair = 0; pair < 3; ++pair) EXPECT_EQ(Face(SecondOf(pair)), Face(FirstOf(pair)));
    int warnings = 0;
    for (const std::string& line : Driver().captured_log().lines())
        warnings += line.find("some look-alikes share the board") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(ErrorLines(), 0);
}

struct LetterCase {
    int lower_case;
    bool small_letters_published;
    const char* expected_prefix;
};

TEST_F(LookAlikeDealTest, TheLetterBoardsDealTheSmallLettersWhenTheGrownUpsChooseThem) {
    const LetterCase cases[] = {
        {0, true, "alphabet"},
        {1, true, "small"},
        {1, false, "alphabet"},  // media without small letters: the capitals stand in
    };
    for (const LetterCase& c : cases) {
        SCOPED_TRACE("LowerCaseLetters " + std::to_string(c.lower_case) +
                     (c.small_letters_published ? "" : ", no small letters"));
        AssetCatalogue::LowerCaseSprites = nullptr;
        if (c.small_letters_published)
            AssetCatalogue::LowerCaseSprites =
                Named({{"small0"}, {"small1"}, {"small2"}, {"small3"}, {"small4"}, {"small5"}, {"small6"}, {"small7"}});
        Relaunch();
        Config::SpriteListName = "0";
        Config::LowerCaseLetters = c.lower_case;
        Open({.scene = "GameScene_Normal"});
        for (int pair = 0; pair < PairsOnBoard("GameScene_Normal"); ++pair)
            EXPECT_EQ(Face(FirstOf(pair)).rfind(c.expected_prefix, 0), 0u) << Face(FirstOf(pair));
        EXPECT_EQ(ErrorLines(), 0);
    }
}

}  // namespace
}  // namespace meadow
