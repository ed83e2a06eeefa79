#include "platform/engine/focus.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/engine/engine.h"
#include "platform/engine/renderer.h"
#include "platform/scene/scene_object.h"

namespace meadow {

namespace {

// Scores closer than this (in pixels) are a tie, settled by reading order,
// so a symmetric board always moves the same way.
constexpr float kTie = 0.5f;

// The buttons Escape stands for, where a screen has one.
constexpr std::string_view kBackButtons[] = {"Btn_Home", "Btn_Back"};

float Distance(ScreenPoint a, ScreenPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The unit step of an arrow on the screen (y grows downwards).
ScreenPoint Direction(Key key) {
    switch (key) {
        case Key::Left: return {-1, 0};
        case Key::Right: return {1, 0};
        case Key::Up: return {0, -1};
        default: return {0, 1};
    }
}

}  // namespace

KeyboardFocus::KeyboardFocus(Engine& engine) : engine_(engine) {}

ScreenPoint KeyboardFocus::CentreOf(const SceneObject& object) const {
    return engine_.camera().WorldToScreen(object.world_position());
}

std::vector<SceneObject*> KeyboardFocus::Focusable() const {
    struct Placed {
        SceneObject* object;
        ScreenPoint centre;
        float height;  // in pixels
    };
    std::vector<Placed> placed;
    const float pixels_per_unit = engine_.camera().pixels_per_unit();
    // Pressed as a finger would: exactly what a tap can press.
    for (SceneObject* o : engine_.PressableObjects()) {
        const float height = o->image->DrawHeight() * std::fabs(o->world_transform().scale.y) * pixels_per_unit;
        placed.push_back({o, CentreOf(*o), height});
    }

    // Rows first, top to bottom: a button belongs to the row of the one
    // above it when their centres are less than half the smaller height apart.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.centre.y < b.centre.y; });
    std::vector<int> row(placed.size(), 0);
    for (std::size_t i = 1; i < placed.size(); ++i) {
        const Placed& above = placed[i - 1];
        const bool same_row = placed[i].centre.y - above.centre.y < 0.5f * std::min(placed[i].height, above.height);
        row[i] = row[i - 1] + (same_row ? 0 : 1);
    }
    std::vector<std::size_t> order(placed.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (row[a] != row[b]) return row[a] < row[b];
        return placed[a].centre.x < placed[b].centre.x;
    });
    std::vector<SceneObject*> result;
    result.reserve(order.size());
    for (std::size_t i : order) result.push_back(placed[i].object);
    return result;
}

void KeyboardFocus::FocusOn(SceneObject* object) {
    focused_ = object;
    if (object) last_place_ = CentreOf(*object);
}

void KeyboardFocus::Clear() {
    focused_ = ObjectRef();
    last_place_.reset();
}

void KeyboardFocus::Handle(Key key) {
    ring_shown_ = true;
    const std::vector<SceneObject*> focusable = Focusable();

    if (key == Key::Back) {
        for (std::string_view name : kBackButtons)
            for (SceneObject* object : focusable)
                if (object->name() == name) {
                    engine_.QueueTap(CentreOf(*object));
                    return;
                }
        return;
    }
    if (focusable.empty()) return;

    SceneObject* current = focused_.get();
    const auto at = std::find(focusable.begin(), focusable.end(), current);
    if (at == focusable.end()) {
        // Nothing to move from: the first in reading order, or the nearest to
        // where the lost focus was.
        SceneObject* landing = focusable.front();
        if (last_place_) {
            float best = Distance(CentreOf(*landing), *last_place_);
            for (SceneObject* candidate : focusable)
                if (const float d = Distance(CentreOf(*candidate), *last_place_); d < best - kTie) {
                    best = d;
                    landing = candidate;
                }
        }
        FocusOn(landing);
        return;
    }
    const std::size_t index = static_cast<std::size_t>(at - focusable.begin());
    last_place_ = CentreOf(*current);

    switch (key) {
        case Key::Next: FocusOn(focusable[(index + 1) % focusable.size()]); return;
        case Key::Previous: FocusOn(focusable[(index + focusable.size() - 1) % focusable.size()]); return;
        case Key::Press: engine_.QueueTap(*last_place_); return;
        case Key::Back: return;
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down: break;
    }
    // The nearest button that way. Buttons within 45 degrees of the arrow come
    // first (Up from a row goes to the row above, not to a neighbour a
    // little higher), and a sideways step costs more than a straight one,
    // so the focus keeps to its row or column.
    const ScreenPoint step = Direction(key);
    SceneObject* best = nullptr;
    bool best_in_line = false;
    float best_score = 0;
    for (SceneObject* candidate : focusable) {
        const ScreenPoint centre = CentreOf(*candidate);
        const float dx = centre.x - last_place_->x, dy = centre.y - last_place_->y;
        const float along = dx * step.x + dy * step.y;
        if (along <= kTie) continue;
        const float across = std::fabs(dx * step.y - dy * step.x);
        const bool in_line = across <= along;
        const float score = std::hypot(dx, dy) + 2 * across;
        if (!best || (in_line && !best_in_line) || (in_line == best_in_line && score < best_score - kTie)) {
            best = candidate;
            best_in_line = in_line;
            best_score = score;
        }
    }
    if (best) FocusOn(best);
}

void KeyboardFocus::DrawRing(Renderer& renderer) const {
    if (!ring_shown_) return;
    SceneObject* object = focused_.get();
    if (!object || !object->active_in_hierarchy() || !object->image || !object->image->shown) return;
    renderer.DrawFocusRing(object->world_transform(), object->image->DrawWidth(), object->image->DrawHeight());
}

}  // namespace meadow
