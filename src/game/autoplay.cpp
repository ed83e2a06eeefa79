#include "game/autoplay.h"

#include <algorithm>
#include <cstdio>

#include "game/bonus_autoplay.h"
#include "navigation/home_button.h"
#include "platform/engine/engine.h"
#include "state/config.h"

namespace meadow {

namespace {

// Seeded from the game's seed, yet a stream apart from the game's own dice.
constexpr std::uint64_t kDiceSalt = 0x9E3779B97F4A7C15ull;
constexpr int kPauseSteps = 500;  // the pause is chosen to the millisecond

bool IsCard(const SceneObject& object) {
    return object.button && object.button->command_name == Autoplay::kCardCommand;
}

// A card shows its face while its first child, the cover, is switched off.
bool ShowsFace(const SceneObject& card) { return card.child_count() > 0 && !card.child(0)->active_self(); }

bool Contains(const std::vector<SceneObject*>& objects, const SceneObject* object) {
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

// The presses that take a child away from its play: home from a board,
// back from the egg, and the grown-ups' lock. Quit only asks a grown-up
// now, so it is one more button to a child.
bool IsWayOut(const SceneObject& object) {
    static constexpr std::string_view kWaysOut[] = {"MenuController.LoadPreviousScene", "GrownUpsCorner.Ask"};
    if (object.name() == "Btn_Home") return true;
    return object.button &&
           std::find(std::begin(kWaysOut), std::end(kWaysOut), object.button->command_name) != std::end(kWaysOut);
}

SceneObject* Named(const std::vector<SceneObject*>& objects, std::string_view name) {
    for (SceneObject* object : objects)
        if (object->name() == name) return object;
    return nullptr;
}

}  // namespace

Autoplay::Autoplay(Engine& engine, AutoplayMode mode, std::uint64_t seed, std::string startup_scene)
    : engine_(engine), mode_(mode), startup_scene_(std::move(startup_scene)), dice_(seed ^ kDiceSalt) {
    scene_loaded_ = engine.scenes().scene_loaded().Subscribe([this](const std::string&) { OnSceneLoaded(); });
}

void Autoplay::OnSceneLoaded() {
    faces_.clear();
    all_known_since_ = -1;
    first_card_ = {};
    queued_card_ = {};
    card_tap_queued_ = false;
    cards_turned_ = false;
    pass_the_turn_ = mode_ == AutoplayMode::Turns;
    next_tap_at_ = engine_.clock().now() + NextPause();
    // Random looks a while longer at a new screen, now and then long enough
    // for its last buttons to have flown in.
    if (mode_ == AutoplayMode::Random) next_tap_at_ += kNewScreenLook * dice_.Range(kPauseSteps + 1) / kPauseSteps;
}

void Autoplay::BeforeFrame() {
    ConfirmLastTap();
    // The objects on screen are about to go: the next screen is a frame away.
    if (engine_.scenes().has_pending_load()) return;
    if (mode_ != AutoplayMode::Random) {
        // A fade is taking the child elsewhere already: a calm player waits.
        if (engine_.scenes().Find("Fader")) return;
        // The surprise egg: tapped three times like a child would.
        if (AutoplayBonus(engine_, next_bonus_tap_at_)) return;
    }

    // Only what a finger could press, in drawing order, so one seed replays
    // the same choices.
    const std::vector<SceneObject*> tappable = engine_.PressableObjects();
    std::vector<SceneObject*> cards;
    for (SceneObject* root : engine_.scenes().roots())
        VisitActive(*root, [&](SceneObject& object) {
            if (IsCard(object)) cards.push_back(&object);
        });
    RememberShownFaces(cards);

    if (!engine_.clock().Reached(next_tap_at_)) return;
    if (SceneObject* target = ChooseTarget(tappable, cards)) Tap(*target);
}

void Autoplay::ConfirmLastTap() {
    if (!card_tap_queued_) return;
    card_tap_queued_ = false;
    const auto& tapped = engine_.last_tapped();
    const bool landed =
        std::any_of(tapped.begin(), tapped.end(), [&](const ObjectRef& r) { return r.SameAs(queued_card_); });
    if (!landed) return;
    cards_turned_ = true;
    // Cards are turned two at a time: the second closes the turn.
    if (first_card_ && queued_card_) TurnEnded(*queued_card_.get());
    first_card_ = first_card_ ? ObjectRef{} : queued_card_;
}

void Autoplay::TurnEnded(const SceneObject& second) {
    if (mode_ != AutoplayMode::Turns) return;
    const std::string* first_face = KnownFace(*first_card_.get());
    const std::string* second_face = KnownFace(second);
    const bool found = first_face && second_face && *first_face == *second_face;
    // A pair found keeps the turn, so the child lets it go next; two
    // different cards have passed it.
    pass_the_turn_ = found;
}

void Autoplay::RememberShownFaces(const std::vector<SceneObject*>& cards) {
    for (SceneObject* card : cards) {
        if (!ShowsFace(*card) || !card->image || !card->image->shown || !card->image->picture) continue;
        const std::string& picture = card->image->picture_name();
        auto known = std::find_if(faces_.begin(), faces_.end(), [&](const Face& f) { return f.card.Refers(card); });
        if (known == faces_.end())
            faces_.push_back({card->ref(), picture});
        else
            known->picture = picture;
    }
    if (all_known_since_ < 0 && !cards.empty() &&
        std::all_of(cards.begin(), cards.end(), [&](SceneObject* c) { return KnownFace(*c) != nullptr; }))
        all_known_since_ = engine_.clock().now();
}

const std::string* Autoplay::KnownFace(const SceneObject& card) const {
    for (const Face& face : faces_)
        if (face.card.Refers(&card)) return &face.picture;
    return nullptr;
}

SceneObject* Autoplay::ChooseTarget(const std::vector<SceneObject*>& tappable,
                                    const std::vector<SceneObject*>& cards) {
    if (mode_ == AutoplayMode::Random) {
        SceneObject* target = PickLikeAChild(tappable);
        // It chose to wait: a child's pause before it looks again.
        if (!target && !tappable.empty()) next_tap_at_ = engine_.clock().now() + NextPause();
        return target;
    }
    if (engine_.scenes().active_scene_name() == startup_scene_) return Named(tappable, "Btn_Play");
    if (!cards.empty()) return ChooseOnBoard(tappable);
    return nullptr;
}

SceneObject* Autoplay::ChooseOnBoard(const std::vector<SceneObject*>& tappable) {
    // A won board moves on by itself.
    if (SceneObject* win = engine_.scenes().Find("WinMenu"); win && win->active_in_hierarchy()) return nullptr;

    std::vector<SceneObject*> covered;
    bool any_card = false;
    for (SceneObject* object : tappable) {
        if (!IsCard(*object)) continue;
        any_card = true;
        if (!ShowsFace(*object)) covered.push_back(object);
    }
    if (!any_card) {
        // The preview, or the board is busy with a pair: nothing to turn. The
        // preview is cut short only before any card was turned, as start
        // would cover the matched cards too.
        const bool looked_long_enough =
            all_known_since_ >= 0 && engine_.clock().Reached(all_known_since_ + kPreviewLook);
        if (!cards_turned_ && looked_long_enough) return Named(tappable, "Btn_Start");
        return nullptr;
    }
    // A first card that is covered and clickable again is no longer turned.
    if (first_card_ && Contains(covered, first_card_.get())) first_card_ = {};
    return ChooseCard(covered);
}

SceneObject* Autoplay::ChooseCard(const std::vector<SceneObject*>& covered) {
    if (covered.empty()) return nullptr;
    if (pass_the_turn_ && Config::PlayerCount == 2)
        if (SceneObject* card = ChooseToPassTheTurn(covered)) return card;
    std::vector<SceneObject*> unknown;
    for (SceneObject* card : covered)
        if (!KnownFace(*card)) unknown.push_back(card);

    if (SceneObject* first = first_card_.get()) {
        if (const std::string* face = KnownFace(*first))
            for (SceneObject* card : covered)
                if (const std::string* other = KnownFace(*card); other && *other == *face) return card;
    } else {
        for (std::size_t i = 0; i < covered.size(); ++i)
            for (std::size_t j = i + 1; j < covered.size(); ++j) {
                const std::string* a = KnownFace(*covered[i]);
                const std::string* b = KnownFace(*covered[j]);
                if (a && b && *a == *b) return covered[i];
            }
    }
    return PickAny(unknown.empty() ? covered : unknown);
}

SceneObject* Autoplay::ChooseToPassTheTurn(const std::vector<SceneObject*>& covered) const {
    // The first card turned, or any card whose face differs from another
    // one still covered: with one pair left there is nothing to pass with.
    const std::string* other_than = first_card_ ? KnownFace(*first_card_.get()) : nullptr;
    if (first_card_ && !other_than) return nullptr;
    for (SceneObject* card : covered) {
        const std::string* face = KnownFace(*card);
        if (!face) continue;
        if (other_than) {
            if (*face != *other_than) return card;
            continue;
        }
        for (SceneObject* partner : covered)
            if (const std::string* other = KnownFace(*partner); other && *other != *face) return card;
    }
    return nullptr;
}

SceneObject* Autoplay::PickAny(const std::vector<SceneObject*>& objects) {
    if (objects.empty()) return nullptr;
    return objects[static_cast<std::size_t>(dice_.Range(static_cast<int>(objects.size())))];
}

int Autoplay::Appeal(const SceneObject& object) const {
    // A home that asks, swollen and beating, draws a child's eye more than
    // anything else on the board.
    if (const HomeButton* home = object.FindController<HomeButton>(); home && home->asking())
        return kWayOutOdds * kCuriosity * kCuriosity;
    if (IsWayOut(object)) return 1;
    return tried_.contains(object.name()) ? kWayOutOdds : kWayOutOdds * kCuriosity;
}

SceneObject* Autoplay::PickLikeAChild(const std::vector<SceneObject*>& objects) {
    int total = 0;
    for (SceneObject* object : objects) total += Appeal(*object);
    // Nothing but a way out to press (a board's cards still flying in): a
    // child mostly waits to see what comes, and leaves only now and then.
    const bool only_ways_out =
        std::all_of(objects.begin(), objects.end(), [](const SceneObject* o) { return IsWayOut(*o); });
    if (only_ways_out) total += kWayOutOdds - 1;
    int roll = dice_.Range(total);
    for (SceneObject* object : objects) {
        roll -= Appeal(*object);
        if (roll < 0) return object;
    }
    return nullptr;
}

void Autoplay::Tap(SceneObject& target) {
    engine_.QueueTap(engine_.camera().WorldToScreen(target.world_position()));
    if (IsCard(target)) {
        queued_card_ = target.ref();
        card_tap_queued_ = true;
    }
    tried_.insert(target.name());
    const double now = engine_.clock().now();
    // Now and then a child presses again at once, before the screen has
    // answered the first press.
    const bool eager = mode_ == AutoplayMode::Random && dice_.Range(kEagerOdds) == 0;
    next_tap_at_ = now + (eager ? kEagerPause : NextPause());
    char at[32];
    std::snprintf(at, sizeof at, "%.3f s", now);
    engine_.log().Debug("autoplay taps \"" + target.name() + "\" at " + at);
}

double Autoplay::NextPause() {
    return kShortestPause + (kLongestPause - kShortestPause) * dice_.Range(kPauseSteps + 1) / kPauseSteps;
}

}  // namespace meadow
