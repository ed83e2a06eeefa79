#pragma once
// What a board deals, says and counts while the monkey plays it, checked
// after every frame:
//  - on a board of the family's photos every face is one of the photos, and
//    a found pair is cheered with the applause, never named: the pairs found
//    on a board are the applause heard there, or one fewer while the last
//    pair is still being scored;
//  - on a board for two children the turn is one child's, both badges are
//    on the board whenever a card can be pressed, and they count the pairs
//    found on the board between them; with one child no badge shows.
// One watch follows a whole soak, across the runs that a quit ends.

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/recording_mixer.h"
#include "platform/scene/object_ref.h"

namespace meadow {
class Engine;
class GameController;
}  // namespace meadow

namespace meadow::testing {

class BoardWatch {
public:
    // `photos`: the names of the family's photo cards the game was given.
    explicit BoardWatch(std::set<std::string> photos) : photos_(std::move(photos)) {}

    // A fresh run on this engine, whose mixer records into `heard`.
    void BeginRun(Engine& engine, const std::vector<AudioStart>& heard);
    // Call after every frame: the first rule it finds broken, or nothing.
    std::optional<std::string> AfterFrame();

    int photo_boards() const { return photo_boards_; }
    int photo_pairs() const { return photo_pairs_; }
    int photo_boards_won() const { return photo_boards_won_; }
    int applause() const { return applause_; }
    int turns_passed() const { return turns_passed_; }
    // The pairs each child found, on every board for two.
    const std::array<int, 2>& pairs_by_child() const { return pairs_by_child_; }

private:
    std::optional<std::string> CheckPhotos(const GameController& board);
    std::optional<std::string> CheckTurns(const GameController& board);
    void NewBoard(const GameController& board);

    const std::set<std::string> photos_;
    Engine* engine_ = nullptr;
    const std::vector<AudioStart>* heard_ = nullptr;
    std::size_t heard_read_ = 0;

    // The board being watched, and what it has counted so far.
    ObjectRef board_object_;
    int match_index_ = 0;
    int board_applause_ = 0;
    int turn_ = 0;
    std::array<int, 2> badge_counts_{};

    int photo_boards_ = 0;
    int photo_pairs_ = 0;
    int photo_boards_won_ = 0;
    int applause_ = 0;
    int turns_passed_ = 0;
    std::array<int, 2> pairs_by_child_{};
};

}  // namespace meadow::testing
