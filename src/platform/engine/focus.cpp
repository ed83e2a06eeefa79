#include "platform/engine/focus.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/press_query.h"
#include "platform/engine/renderer.h"
#include "platform/scene/scene_object.h"

namespace meadow {

namespace {

using Place = KeyboardFocus::Place;

// Scores closer than this (in pixels) are a tie, settled by reading order,
// so a symmetric board always moves the same way.
constexpr float kTie = 0.5f;

// The buttons Escape stands for, where a screen has one.
constexpr std::string_view kBackButtons[] = {"Btn_Home", "Btn_Back"};

// A place the focus can rest on: a button, or (object null) the place of a
// focus whose button no longer takes presses.
struct Stop {
    SceneObject* object;
    Place place;
};

// The unit step of an arrow on the screen (y grows downwards).
ScreenPoint Direction(Key key) {
    switch (key) {
        case Key::Left: return {-1, 0};
        case Key::Right: return {1, 0};
        case Key::Up: return {0, -1};
        default: return {0, 1};
    }
}

bool IsArrow(Key key) { return key == Key::Left || key == Key::Right || key == Key::Up || key == Key::Down; }

// Rows first, top to bottom: a stop belongs to the row of the one above it
// when their centres are less than half the smaller height apart. Then left
// to right in each row; the screen's tools come after everything else.
void SortIntoReadingOrder(std::vector<Stop>& stops) {
    const auto tools = std::stable_partition(stops.begin(), stops.end(),
                                             [](const Stop& s) { return !s.place.read_last; });
    const auto sort_group = [](std::vector<Stop>::iterator first, std::vector<Stop>::iterator last) {
        std::vector<Stop> group(first, last);
        std::stable_sort(group.begin(), group.end(),
                         [](const Stop& a, const Stop& b) { return a.place.centre.y < b.place.centre.y; });
        std::vector<int> row(group.size(), 0);
        for (std::size_t i = 1; i < group.size(); ++i) {
            const Place& above = group[i - 1].place;
            const Place& here = group[i].place;
            const bool same_row = here.centre.y - above.centre.y < 0.5f * std::min(here.height, above.height);
            row[i] = row[i - 1] + (same_row ? 0 : 1);
        }
        std::vector<std::size_t> order(group.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (row[a] != row[b]) return row[a] < row[b];
            return group[a].place.centre.x < group[b].place.centre.x;
        });
        for (std::size_t i : order) *first++ = group[i];
    };
    sort_group(stops.begin(), tools);
    sort_group(tools, stops.end());
}

// Every button a finger could press now, in reading order.
std::vector<Stop> StopsOf(const Engine& engine) {
    const std::vector<SceneObject*> pressable = engine.PressableObjects();
    const float pixels_per_unit = engine.camera().pixels_per_unit();
    std::vector<Stop> stops;
    for (SceneObject* o : pressable) {
        // A lit highlight and the pill drawn over it take the same press:
        // the pill alone is the stop, or one Tab would seem to do nothing.
        const bool pressed_through_another = std::any_of(pressable.begin(), pressable.end(), [&](SceneObject* p) {
            return p != o && PressCountsFor(*p, *o);
        });
        if (pressed_through_another) continue;
        const float height = o->image->DrawHeight() * std::fabs(o->world_transform().scale.y) * pixels_per_unit;
        stops.push_back({o, {engine.camera().WorldToScreen(o->world_position()), height, o->button->read_last}});
    }
    SortIntoReadingOrder(stops);
    return stops;
}

// The stop `step` places on from `place` in reading order (+1 the next, -1
// the one before), wrapping round. `place` need not be one of the stops:
// it is read into the order where it would stand.
const Stop& Beside(const std::vector<Stop>& stops, const Place& place, int step) {
    // Put first, so a button now standing exactly there comes next.
    std::vector<Stop> with_place{{nullptr, place}};
    with_place.insert(with_place.end(), stops.begin(), stops.end());
    SortIntoReadingOrder(with_place);
    const auto at = std::find_if(with_place.begin(), with_place.end(), [](const Stop& s) { return !s.object; });
    const auto size = static_cast<std::ptrdiff_t>(with_place.size());
    const std::ptrdiff_t index = ((at - with_place.begin()) + step + size) % size;
    const SceneObject* wanted = with_place[static_cast<std::size_t>(index)].object;
    return *std::find_if(stops.begin(), stops.end(), [&](const Stop& s) { return s.object == wanted; });
}

// The nearest button that way. Buttons within 45 degrees of the arrow come
// first (Up from a row goes to the row above, not to a neighbour a little
// higher), then those within about 60 degrees; one further round is not
// that way at all. A sideways step costs more than a straight one, so the
// focus keeps to its row or column. Nothing that way: none.
const Stop* Towards(const std::vector<Stop>& stops, Key arrow, ScreenPoint from) {
    const ScreenPoint step = Direction(arrow);
    const Stop* best = nullptr;
    bool best_in_line = false;
    float best_score = 0;
    for (const Stop& candidate : stops) {
        const float dx = candidate.place.centre.x - from.x, dy = candidate.place.centre.y - from.y;
        const float along = dx * step.x + dy * step.y;
        if (along <= kTie) continue;
        const float across = std::fabs(dx * step.y - dy * step.x);
        if (across > 2 * along) continue;
        const bool in_line = across <= along;
        const float score = std::hypot(dx, dy) + 2 * across;
        if (!best || (in_line && !best_in_line) || (in_line == best_in_line && score < best_score - kTie)) {
            best = &candidate;
            best_in_line = in_line;
            best_score = score;
        }
    }
    return best;
}

}  // namespace

KeyboardFocus::KeyboardFocus(Engine& engine) : engine_(engine) {}

std::vector<SceneObject*> KeyboardFocus::Focusable() const {
    std::vector<SceneObject*> result;
    for (const Stop& stop : StopsOf(engine_)) result.push_back(stop.object);
    return result;
}

void KeyboardFocus::FocusOn(SceneObject* object, const Place& place) {
    focused_ = object;
    place_ = place;
}

void KeyboardFocus::Clear() {
    focused_ = ObjectRef();
    place_.reset();
}

void KeyboardFocus::Handle(Key key) {
    ring_shown_ = true;
    const std::vector<Stop> stops = StopsOf(engine_);

    if (key == Key::Back) {
        for (std::string_view name : kBackButtons)
            for (const Stop& stop : stops)
                if (stop.object->name() == name) {
                    engine_.QueueTap(stop.place.centre);
                    return;
                }
        return;
    }
    if (stops.empty()) return;

    const auto at = std::find_if(stops.begin(), stops.end(),
                                 [&](const Stop& s) { return focused_.Refers(s.object); });
    const bool still_pressable = at != stops.end();
    if (still_pressable) place_ = at->place;
    if (!place_) {
        // The first key on this screen: it shows where the focus starts.
        const Stop& first = key == Key::Previous ? stops.back() : stops.front();
        FocusOn(first.object, first.place);
        return;
    }

    if (key == Key::Press && still_pressable) {
        engine_.QueueTap(place_->centre);
        return;
    }
    if (IsArrow(key)) {
        if (const Stop* next = Towards(stops, key, place_->centre)) FocusOn(next->object, next->place);
        return;
    }
    // Tab, Shift+Tab, and Enter on a button that takes no more presses,
    // which goes on to the next without pressing it.
    const int step = key == Key::Previous ? -1 : 1;
    if (still_pressable) {
        const auto n = static_cast<std::ptrdiff_t>(stops.size());
        const Stop& next = stops[static_cast<std::size_t>(((at - stops.begin()) + step + n) % n)];
        FocusOn(next.object, next.place);
        return;
    }
    const Stop& next = Beside(stops, *place_, step);
    FocusOn(next.object, next.place);
}

void KeyboardFocus::DrawRing(Renderer& renderer) const {
    if (!ring_shown_) return;
    SceneObject* object = focused_.get();
    if (!object || !object->active_in_hierarchy() || !object->image || !object->image->shown) return;
    renderer.DrawFocusRing(object->world_transform(), object->image->DrawWidth(), object->image->DrawHeight());
}

}  // namespace meadow
