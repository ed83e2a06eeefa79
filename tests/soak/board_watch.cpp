/*
 * Follows the board in play from frame to frame and reports the first rule it breaks as a sentence
 * for the test's failure message. BeginRun must come before AfterFrame, which uses the engine and
 * audio record it was given without a check. AfterFrame looks up the board, starts its counts
 * afresh when the board is a new one, then runs the photo checks and the turn checks. Both compare
 * the board with what was remembered from the frame before, and add to totals that outlive boards
 * and runs.
 */
#include "soak/board_watch.h"

#include "board/game_controller.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"
#include "state/config.h"

namespace meadow::testing {
namespace {

// Compared with the clip names in the audio record, so the spelling has to match them exactly.
constexpr const char* kApplause = "clapps";
constexpr const char* kNameSource = "ObjectAudio";

// A badge's count as the child sees it, or -1 when it shows no number.
int Count(const SceneObject* text) {
    if (!text || !text->text) return -1;
    try {
        // Reads leading digits, and throws both for text with no number and for one too large for
        // an int; either way the count is -1.
        return std::stoi(text->text->text);
    } catch (const std::exception&) {
        return -1;
    }
}

// The size is tested before the elements are, so a board with fewer texts is never indexed past
// its end.
bool ForTwo(const GameController& board) {
    return Config::PlayerCount == 2 && board.PlayerPairsTexts.size() == 2 && board.PlayerPairsTexts[0] &&
           board.PlayerPairsTexts[1];
}

}  // namespace

void BoardWatch::BeginRun(Engine& engine, const std::vector<AudioStart>& heard) {
    // Only addresses are kept: the engine and the record must live as long as AfterFrame is called
    // for this run. The totals are left alone so they add up over the soak.
    engine_ = &engine;
    heard_ = &heard;
    heard_read_ = heard.size();
    board_object_ = {};
}

void BoardWatch::NewBoard(const GameController& board) {
    board_object_ = board.object().ref();
    // Taking the current values as the baseline keeps a new board from counting as a found pair or
    // a passed turn.
    match_index_ = board.MatchIndex;
    board_applause_ = 0;
    turn_ = Config::PlayerTurn;
    badge_counts_ = {};
    if (board.index == GameController::kPhotoCategory) ++photo_boards_;
}

std::optional<std::string> BoardWatch::AfterFrame() {
    SceneObject* object = engine_->scenes().Find("Board");
    const GameController* board = object ? object->FindController<GameController>() : nullptr;
    if (!board) {
        // Sounds heard away from a board are marked as read, so that they aren't charged to the
        // next one.
        heard_read_ = heard_->size();
        return std::nullopt;
    }
    // A new board scene, or the same board dealt again.
    if (!board_object_.Refers(object) || board->MatchIndex < match_index_) NewBoard(*board);
    if (auto problem = CheckPhotos(*board)) return problem;
    return CheckTurns(*board);
}

std::optional<std::string> BoardWatch::CheckPhotos(const GameController& board) {
    const bool photos = board.index == GameController::kPhotoCategory;
    // Each record is read once, even on boards without photos, where it is skipped.
    for (; heard_read_ < heard_->size(); ++heard_read_) {
        const AudioStart& start = (*heard_)[heard_read_];
        if (!photos || start.source_name != kNameSource) continue;
        if (start.clip != kApplause) return "a pair of photos was named \"" + start.clip + "\", not cheered";
        ++board_applause_;
        ++applause_;
    }
    // Pairs scored since the last frame. A drop in MatchIndex has already led to NewBoard, so this
    // isn't negative.
    const int found = board.MatchIndex - match_index_;
    match_index_ = board.MatchIndex;
    if (!photos) return std::nullopt;
    photo_pairs_ += found;
    const int pairs = board.MatchIndex;
    // Needing a new pair counts the win once, though the full board stays up for later frames.
    if (found > 0 && pairs == static_cast<int>(board.FirstGroup.size())) ++photo_boards_won_;
    // With 2 pairs scored, 2 or 3 cheers pass, while 1 or 4 are reported.
    if (board_applause_ != pairs && board_applause_ != pairs + 1)
        return std::to_string(pairs) + " pairs of photos found and " + std::to_string(board_applause_) +
               " cheered";
    for (const SceneObject* card : board.AllBtns) {
        if (!card || !card->image || !card->image->picture) continue;
        const std::string& face = card->image->picture_name();
        if (!photos_.contains(face)) return "the photo board dealt \"" + face + "\" on \"" + card->name() + "\"";
    }
    return std::nullopt;
}

std::optional<std::string> BoardWatch::CheckTurns(const GameController& board) {
    int badges_shown = 0;
    for (const SceneObject* badge : board.PlayerBadges) badges_shown += badge && badge->active_in_hierarchy();
    if (!ForTwo(board)) {
        if (badges_shown > 0) return "one child plays, yet a player's badge is on the board";
        return std::nullopt;
    }
    // Whenever a child can turn a card, both see whose turn it is.
    if (badges_shown < 2) {
        for (SceneObject* card : board.btnlist)
            if (card && engine_->IsPressable(*card))
                return "\"" + card->name() + "\" can be pressed, yet " + std::to_string(badges_shown) +
                       " of the two children's badges are on the board";
    }
    if (Config::PlayerTurn != 0 && Config::PlayerTurn != 1)
        return "PlayerTurn is " + std::to_string(Config::PlayerTurn) + " on a board for two";
    // Compared with the turn at the last check, so a turn that stays put adds nothing.
    if (Config::PlayerTurn != turn_) ++turns_passed_;
    turn_ = Config::PlayerTurn;
    const std::array<int, 2> counts = {Count(board.PlayerPairsTexts[0]), Count(board.PlayerPairsTexts[1])};
    // Before the deal sets them, the badges show the scene's own text.
    if (counts[0] < 0 || counts[1] < 0) return std::nullopt;
    // Per frame a badge may stay or rise by one: from 2, a 2 or 3 passes, a 1 or 4 is reported.
    // The rises add up to each child's total over all boards.
    for (int child = 0; child < 2; ++child) {
        if (counts[child] < badge_counts_[child] || counts[child] > badge_counts_[child] + 1)
            return "child " + std::to_string(child + 1) + "'s badge went from " +
                   std::to_string(badge_counts_[child]) + " to " + std::to_string(counts[child]);
        pairs_by_child_[child] += counts[child] - badge_counts_[child];
    }
    badge_counts_ = counts;
    // A found pair is counted for its child at once, and for the board once
    // it is scored.
    const int counted = counts[0] + counts[1];
    // Badges of 2 and 1 make 3, which fits a board at 3, or at 2 while the last pair awaits its
    // score.
    if (counted != board.MatchIndex && counted != board.MatchIndex + 1)
        return "the badges count " + std::to_string(counted) + " pairs, the board " +
               std::to_string(board.MatchIndex);
    return std::nullopt;
}

}  // namespace meadow::testing
