/*
 * Sets up a board of card pairs when its scene starts: it gathers the pictures and covers by
 * category, checks what the designer filled in, then deals and places the cards and fills the
 * labels. OnCreate must come before Start, because the category check measures its number against
 * the lists OnCreate fills. Start runs the check before touching any card, since the check also
 * takes null entries out of the lists, and keeps its verdict in deal_possible_. The small helpers
 * at the end accept null cards and labels, so an incomplete scene does not stop play.
 */
#include "board/game_controller.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "platform/app/log_text.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"
#include "state/config.h"
#include "state/sound_bank.h"

namespace meadow {

namespace {

// Categories run from 0 to 6. A new one needs an entry in both lists of OnCreate and a change to
// the range named in CheckDesignerData's message.
constexpr int kCategoryCount = 7;


std::string Joined(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& problem : problems) out += (out.empty() ? "" : "; ") + problem;
    return out;
}

}  // namespace

// Matches the whole scene name and returns null for a scene that is not in the table. The table is
// static, so the pointer stays valid after the call.
const GameController::BoardRules* GameController::RulesFor(std::string_view scene_name) {
    static constexpr struct {
        std::string_view scene;
        BoardRules rules;
    } kBoards[] = {
        {"GameScene_Tiny", {2, &Config::TinylevelCount, true, 2.0f, 0.5, 0.345f}},
        {"GameScene_Easy", {3, &Config::EasylevelCount, true, 1.5f, 1.0, 0}},
        {"GameScene_Normal", {6, &Config::NormallevelCount, true, 1.3f, 1.0, 0}},
        {"GameScene_Hard", {8, &Config::HardlevelCount, false, 1.0f, 1.0, 0}},
    };
    for (const auto& board : kBoards)
        if (board.scene == scene_name) return &board.rules;
    return nullptr;
}

// Looked up by the active scene at each call. Callers must allow for null, as CheckDesignerData
// does.
const GameController::BoardRules* GameController::Rules() const {
    return RulesFor(engine().scenes().active_scene_name());
}

void GameController::OnCreate() {
    // The order is the category number: index 3 is the birds, here and in CardSpriteList. The sets
    // are appended, so the numbers hold only if both lists begin empty.
    for (const SharedPictures* set :
         {&AlphabetSprites, &NumberSprites, &AnimalSprites, &BirdSprites, &VegetableSprites, &FruitsSprites,
          &AssetCatalogue::PhotoSprites})
        ObjectSpriteList.push_back(*set);
    // The grown-ups may choose the small letters; the capitals stand in
    // while the media has none.
    const SharedPictures& small_letters = AssetCatalogue::LowerCaseSprites;
    // Only entry 0, the alphabet, is exchanged; its covers stay the same for both kinds of
    // letters.
    if (Config::LowerCaseLetters == 1 && small_letters && !small_letters->empty())
        ObjectSpriteList.front() = small_letters;
    for (const SharedPictures* set :
         {&AlphabetCovers, &NumberCovers, &AnimalCovers, &BirdCovers, &VegetableCovers, &FruitsCovers})
        CardSpriteList.push_back(*set);
    // The photos have no covers of their own: they wear the vegetables'.
    CardSpriteList.push_back(VegetableCovers);
}

void GameController::Start() {
    // The win applause stops the music; the next board brings it back.
    if (AudioSource* music = MusicSource(); music && !music->IsPlaying()) music->Play();
    Aspect = engine().camera().aspect();
    SceneManager& scenes = engine().scenes();
    AudioObject = scenes.Find("AudioSource");
    // Stays null when the scene has no such object; CheckDesignerData reports it.
    audioSource = AudioObject ? AudioObject->audio() : nullptr;
    SceneObject* object_audio = scenes.Find("ObjectAudio");
    ObjectAudioSource = object_audio ? object_audio->audio() : nullptr;

    // Must come before the loops below, which use the cards in AllBtns without a null test.
    deal_possible_ = CheckDesignerData();
    AssignSprites();
    AllPositions.clear();
    // Taken from where the scene put the cards, before FitGrid is asked for a grid.
    for (const SceneObject* card : AllBtns) AllPositions.push_back(card->world_position());
    // FitGrid is tried only on boards that lay out their own grid. If either answer is no, the
    // cards keep the scale the scene gave them.
    if (LaysOutItsGrid() && FitGrid())
        for (SceneObject* card : AllBtns) card->set_local_scale({card_scale_, card_scale_, card_scale_});
    // The callback uses this controller, so the subscription must not outlive it. Subscribing
    // after the first layout means it finds AllPositions already filled.
    view_changed_ = engine().view_changed().Subscribe([this] { FollowTheWindow(); });
    ArrangeInRandom();
    AssignLevelText();
    SetUpPlayers();
    SetText(CoinsText, std::to_string(Config::CoinsCount));
    if (Config::NextClicked) Config::NextClicked = false;
    SelectByNameAndPlay(UiSounds, "Ui_26", audioSource);
    // Assigned last, so it holds the cards without null entries and in the order the steps above
    // left them.
    btnlist = AllBtns;
}

// Reads the category from its text and leaves the argument untouched on failure. The whole text
// must be a number: "3" gives 3, while "3a" stops early and "7" is out of range. Success also
// means that both category lists have an entry at that index.
bool GameController::ParseCategory(int& category) const {
    const std::string& text = Config::SpriteListName;
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The test for a negative value comes before the casts, which would turn it into a huge index.
    if (error != std::errc{} || end != text.data() + text.size() || value < 0 || value >= kCategoryCount ||
        static_cast<std::size_t>(value) >= ObjectSpriteList.size() ||
        static_cast<std::size_t>(value) >= CardSpriteList.size())
        return false;
    category = value;
    return true;
}

// A board built wrongly must still be safe to play: every problem is said
// once, in one line, and a board that cannot be dealt keeps the pictures its
// scene gave the cards.
bool GameController::CheckDesignerData() {
    std::vector<std::string> problems;
    bool deal_possible = true;

    // Removes the null entries, keeps the order of the rest, and reports a list once however many
    // it lost.
    auto drop_missing = [&](std::vector<SceneObject*>& list, const char* field) {
        if (std::erase(list, nullptr) > 0) problems.push_back(std::string(field) + " names objects that are missing");
    };
    drop_missing(AllBtns, "AllBtns");
    // Counted before the removal, because if each group of eight loses one card, seven and seven
    // would pass the size comparison further down.
    const std::size_t first_count = FirstGroup.size(), second_count = SecondGroup.size();
    drop_missing(FirstGroup, "FirstGroup");
    drop_missing(SecondGroup, "SecondGroup");
    if (FirstGroup.size() != first_count || SecondGroup.size() != second_count) deal_possible = false;
    drop_missing(FireposTrans, "FireposTrans");
    drop_missing(TopBar, "TopBar");

    if (AllBtns.empty()) problems.push_back("AllBtns holds no cards");
    for (const SceneObject* card : AllBtns) {
        // AllBtns has no null entries by now, but a card may still have no cover, so that is
        // tested before the cover's image.
        const SceneObject* cover = CoverOf(card);
        if (!card->image || !card->button || !cover || !cover->image) {
            problems.push_back("card " + Quoted(card->name()) + " lacks its picture, button or cover");
            break;  // one is enough to send the designer to the cards
        }
    }

    if (FirstGroup.size() != SecondGroup.size()) {
        problems.push_back("FirstGroup holds " + std::to_string(FirstGroup.size()) + " cards but SecondGroup " +
                           std::to_string(SecondGroup.size()));
        deal_possible = false;
    } else if (const BoardRules* rules = Rules();
               rules && FirstGroup.size() != static_cast<std::size_t>(rules->winning_pairs)) {
        // Only reported: a pair count other than winning_pairs does not prevent the deal. It is
        // compared only when both groups are the same size.
        problems.push_back("this board is won at " + std::to_string(rules->winning_pairs) + " pairs but has " +
                           std::to_string(FirstGroup.size()));
    }

    int category = 0;
    if (!ParseCategory(category)) {
        problems.push_back("the picture category " + Quoted(Config::SpriteListName) + " is not one of 0 to 6");
        deal_possible = false;
    } else {
        // Indexing is in range here because ParseCategory checked the number against both lists.
        const SharedPictures& pictures = ObjectSpriteList[category];
        const std::size_t picture_count = pictures ? pictures->size() : 0;
        // Every pair needs a picture of its own, so 6 pictures cannot serve 8 pairs. More pictures
        // than pairs are fine.
        if (picture_count < FirstGroup.size()) {
            problems.push_back("category " + std::to_string(category) + " has " + std::to_string(picture_count) +
                               " pictures for " + std::to_string(FirstGroup.size()) + " pairs");
            deal_possible = false;
        }
        const SharedPictures& covers = CardSpriteList[category];
        // One cover is enough, unlike the pictures.
        if (!covers || covers->empty()) {
            problems.push_back("category " + std::to_string(category) + " has no card covers");
            deal_possible = false;
        }
    }

    // Only the first four entries are looked at, and the size is tested before them. From here on,
    // problems are reported without preventing the deal.
    if (AddScorePrefabs.size() < 4 ||
        std::any_of(AddScorePrefabs.begin(), AddScorePrefabs.begin() + std::min<std::size_t>(4, AddScorePrefabs.size()),
                    [](const TemplateRef& t) { return !t; }))
        problems.push_back("AddScorePrefabs needs 4 score popups");
    if (!ExplosionPref) problems.push_back("ExplosionPref is missing");
    if (!Firepreafb) problems.push_back("Firepreafb is missing");
    if (!Winmenu || !Winmenu->image || !Winmenu->child(0)) problems.push_back("Winmenu needs an image and a panel");
    if (!LuckyPopup) problems.push_back("LuckyPopup is missing");
    using Label = std::pair<const SceneObject*, const char*>;
    for (auto [label, field] : {Label{LevelNum, "LevelNum"}, Label{CoinsText, "CoinsText"},
                                Label{WinLeveltext, "WinLeveltext"}, Label{WinCoinsText, "WinCoinsText"}})
        if (!label || !label->text) problems.push_back(std::string(field) + " needs a text label");

    // These objects are looked up by name in the scene, apart from the fields checked above, so
    // renaming one in the scene file brings a report here.
    SceneManager& scenes = engine().scenes();
    for (const char* name : {"Image_Coin", "WinMenu"})
        if (!scenes.Find(name)) problems.push_back("no object " + Quoted(name));
    for (const char* name : {"AudioSource", "ObjectAudio", "BgMusic"}) {
        const SceneObject* object = scenes.Find(name);
        if (!object || !object->audio()) problems.push_back("no audio object " + Quoted(name));
    }

    // The closing words about the pictures appear only when the deal is off; lesser problems are
    // logged without them.
    if (!problems.empty())
        engine().log().Error("board " + Quoted(scenes.active_scene_name()) + ": " + Joined(problems) +
                             (deal_possible ? "" : "; the cards keep the pictures the scene gave them"));
    return deal_possible;
}

// The cover is the card's first child, so a scene must keep it ahead of any other child.
SceneObject* GameController::CoverOf(const SceneObject* card) { return card ? card->child(0) : nullptr; }

// Does nothing for a card without a cover.
void GameController::ShowCover(const SceneObject* card, bool shown) {
    if (SceneObject* cover = CoverOf(card)) cover->SetActive(shown);
}

// Switches only the button's own flag; the card's picture and cover stay as they are.
void GameController::SetCardEnabled(SceneObject* card, bool enabled) {
    if (card && card->button) card->button->enabled = enabled;
}

// Returns a reference, so the name for a card without a picture is a static string that outlives
// the call.
const std::string& GameController::FaceName(const SceneObject* card) {
    static const std::string kNoFace;
    return card && card->image ? card->image->picture_name() : kNoFace;
}

// Skips a label that is null or has no text part; CheckDesignerData has already named such labels
// in the log.
void GameController::SetText(SceneObject* label, const std::string& text) {
    if (label && label->text) label->text->text = text;
}

// Searched by name at each call and null when the scene has no music object, so callers test the
// result as Start does.
AudioSource* GameController::MusicSource() const {
    const SceneObject* music = engine().scenes().Find("BgMusic");
    return music ? music->audio() : nullptr;
}

}  // namespace meadow
