#pragma once
// The game playing itself, for tests and demos: one tap at a time, with a
// child's pause between taps, through the same tap path a finger takes.
//
//  - perfect: remembers every face it has seen (the preview included),
//    turns known pairs first, otherwise a card it has not seen, and after
//    one card of an unknown pair its partner when that face is known. It
//    never taps a card that already shows its face. Once it has seen every
//    face of the preview for a moment it presses "Btn_Start" rather than
//    wait out the whole preview. It presses "Btn_Play" on the start-up
//    scene and taps the egg of the bonus scene; it waits while a board
//    shows its win popup (the board moves on by itself), while a fade
//    changes the screen, and on any other scene.
//  - random: a child let loose on the game. It presses any button it can
//    see on every scene, whatever the game is doing: cards, the preview's
//    start, home and the win card's next on a board, the egg, the menus,
//    the settings panel and its switches, rate-us and the grown-ups'
//    numbers, even while a fade is changing the screen. The ways out of play
//    (a board's home, the egg's back, the grown-ups' lock) come up a quarter as often as
//    any other button, so it gets deep into the boards and opens eggs as
//    well as leaving them; with nothing but a way out on the screen it
//    mostly waits. A board's home that asks for its second press draws it
//    more than anything else there, so it still leaves the boards now and
//    then. Like a child it is curious: a button it has never
//    pressed comes up more often than one it knows. It looks a little
//    longer at a new screen, and now and then presses again at once.
//  - turns: plays as perfect, but on a board for two children the turn
//    passes on: the first child opens the board with two different cards,
//    and from then on each child finds one pair on its turn and then turns
//    two different cards, so both children find pairs (on a Tiny board the
//    second child finds both); with one child it is perfect.
// All tap only what a child could press (Engine::PressableObjects): active,
// shown, enabled, on the screen and not covered.
// On a board for two children every autoplay plays both children's turns:
// the perfect one never misses, so the turn stays with the first child; the
// random one passes it at every wrong pair.
//
// The pauses and choices come from the autoplay's own dice, seeded from the
// game's seed, so one seed replays a run exactly; the game's own dice are
// left alone, so the deal is the same with and without autoplay.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/app/launch_options.h"
#include "platform/app/notice.h"
#include "platform/app/random.h"
#include "platform/scene/object_ref.h"

namespace meadow {

class Engine;
class SceneObject;

class Autoplay {
public:
    // Game time between two taps, as a small child takes it.
    static constexpr double kShortestPause = 0.6;
    static constexpr double kLongestPause = 1.1;
    // Random follows one tap in this many with another this soon.
    static constexpr int kEagerOdds = 6;
    static constexpr double kEagerPause = 0.2;
    // At most this much longer random looks at a screen that has just come.
    static constexpr double kNewScreenLook = 2.0;
    // How long perfect looks at the whole preview before it presses start.
    static constexpr double kPreviewLook = 2.0;
    // The button command that makes an object a card of the board.
    static constexpr const char* kCardCommand = "GameController.OnButtonClick";
    // Random presses a way out once for every this many presses of any one
    // other button it could choose, and a button it has never pressed in
    // this run this many times more often again.
    static constexpr int kWayOutOdds = 4;
    static constexpr int kCuriosity = 3;

    // `mode` is Perfect, Random or Turns. The engine must outlive the autoplay.
    Autoplay(Engine& engine, AutoplayMode mode, std::uint64_t seed, std::string startup_scene);
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Looks at the screen and may queue one tap for the coming frame.
    void BeforeFrame();

private:
    double next_bonus_tap_at_ = 0;
    struct Face {
        ObjectRef card;
        std::string picture;
    };

    void OnSceneLoaded();
    void ConfirmLastTap();
    void RememberShownFaces(const std::vector<SceneObject*>& cards);
    SceneObject* ChooseTarget(const std::vector<SceneObject*>& tappable, const std::vector<SceneObject*>& cards);
    SceneObject* ChooseOnBoard(const std::vector<SceneObject*>& tappable);
    SceneObject* ChooseCard(const std::vector<SceneObject*>& covered);
    SceneObject* ChooseToPassTheTurn(const std::vector<SceneObject*>& covered) const;
    void TurnEnded(const SceneObject& second);
    SceneObject* PickAny(const std::vector<SceneObject*>& objects);
    SceneObject* PickLikeAChild(const std::vector<SceneObject*>& objects);
    int Appeal(const SceneObject& object) const;
    const std::string* KnownFace(const SceneObject& card) const;
    void Tap(SceneObject& target);
    double NextPause();

    Engine& engine_;
    AutoplayMode mode_;
    std::string startup_scene_;
    Random dice_;
    Subscription scene_loaded_;

    double next_tap_at_ = 0;
    std::vector<Face> faces_;
    // When every card of the board was first known (negative: not yet).
    double all_known_since_ = -1;
    // The card turned first of the two now being turned, once its tap landed.
    ObjectRef first_card_;
    // The card tap queued for the coming frame, until it is seen to land.
    ObjectRef queued_card_;
    bool card_tap_queued_ = false;
    // A card of this board has been turned: play has begun.
    bool cards_turned_ = false;
    // Turns: the child whose turn it is opens the board, or has found its
    // pair, and now lets the other have a go.
    bool pass_the_turn_ = false;
    // The names of the buttons random has pressed in this run.
    std::set<std::string> tried_;
};

}  // namespace meadow
