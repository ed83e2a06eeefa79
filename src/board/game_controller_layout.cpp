// The card grid for the shape of the window: under the top bar, clear of
// the sides and of the strip at the bottom where a resting wrist presses,
// in the grid that makes the cards largest; and the same cards in a new
// grid when the window changes size or turns during a game.

#include <algorithm>
#include <cmath>

#include "board/card_grid.h"
#include "board/game_controller.h"
#include "platform/app/log_text.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"

namespace meadow {

namespace {

// Between the lowest thing of the top bar and the top row of cards: the
// keyboard's focus ring round the home button (10/540 of the window's short
// side, 0.14 units) stays clear of the cards.
constexpr float kBelowTheBar = 0.16f;
// Of the window's short side, at each side: a card's focus ring stays on
// the screen.
constexpr float kSideMargin = 0.035f;
// Of the layout area's height, at the bottom: above the 5 % strip where a
// resting wrist presses.
constexpr float kBottomMargin = 0.055f;

// The lowest edge of the bar's pictures, shown or not: the start button
// holds its place before it appears.
float BottomOf(const std::vector<SceneObject*>& bar, float fallback) {
    float bottom = fallback;
    for (const SceneObject* part : bar) {
        if (!part->image) continue;
        const Transform2D world = part->world_transform();
        bottom = std::min(bottom, world.position.y - part->image->DrawHeight() * std::fabs(world.scale.y) / 2);
    }
    return bottom;
}

}  // namespace

float GameController::CardScale() const {
    if (card_scale_ > 0) return card_scale_;
    const BoardRules* rules = Rules();
    return rules ? rules->card_scale : 0;
}

bool GameController::FitGrid() {
    const SceneObject* first = AllBtns.empty() ? nullptr : AllBtns.front();
    if (!first || !first->image) return false;
    const ViewArea view = engine().view();
    const float side = kSideMargin * view.short_side();
    const float top = view.layout_height / 2;
    CardArea area{-view.layout_width / 2 + side, view.layout_width / 2 - side,
                  -top + kBottomMargin * view.layout_height, BottomOf(TopBar, top) - kBelowTheBar};
    const Vec3 gap = view.landscape() ? CardGapLandscape : CardGap;
    const BoardRules* rules = Rules();
    const float largest_height = rules && !view.landscape()
                                     ? rules->largest_card_share * std::sqrt(view.visible_width * view.visible_height)
                                     : 0;
    const CardGrid grid = FitCardGrid(area, {.cards = static_cast<int>(AllBtns.size()),
                                             .card_width = first->image->DrawWidth(),
                                             .card_height = first->image->DrawHeight(),
                                             .gap_across = gap.x,
                                             .gap_down = gap.y,
                                             .landscape = view.landscape(),
                                             .largest_scale = largest_height / first->image->DrawHeight()});
    if (grid.places.size() != AllBtns.size()) {
        engine().log().Error("board " + Quoted(engine().scenes().active_scene_name()) +
                             ": no room for a grid of cards under the top bar; the cards keep their places");
        return false;
    }
    AllPositions = grid.places;
    card_scale_ = grid.scale;
    return true;
}

void GameController::FollowTheWindow() {
    Aspect = engine().camera().aspect();
    // Only places and sizes change: covers, buttons and tags are the game's.
    if (LaysOutItsGrid() && FitGrid()) {
        for (std::size_t i = 0; i < AllBtns.size() && i < card_slots_.size(); ++i) {
            AllBtns[i]->set_world_position(AllPositions[card_slots_[i]]);
            AllBtns[i]->set_local_scale({card_scale_, card_scale_, card_scale_});
        }
    }
    // A lucky badge that is up keeps to its pair, clear of the cards in play.
    if (LuckyPopup && lucky_first_ && lucky_second_ && LuckyPopup->local_scale().x > 0) {
        const float scale = PlaceLuckyBadge(*lucky_first_.get(), *lucky_second_.get());
        LuckyPopup->set_local_scale({scale, scale, scale});
    }
}

}  // namespace meadow
