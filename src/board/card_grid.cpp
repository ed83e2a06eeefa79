/*
 * Chooses the grid that shows a board's cards largest and works out where each card lies in it.
 * FitCardGrid tries every column count from one to the number of cards, turns each usable one into
 * a Candidate, and lets Better decide among those close to the largest scale. Places then turns
 * the winner into card centres. Nothing is kept between calls, so the same area and request give
 * the same grid.
 */
#include "board/card_grid.h"

#include <algorithm>

namespace meadow {

namespace {

// Grids whose cards are this close in size to the largest are as good for
// a child's eye; then the full grid and the window's shape decide.
constexpr float kAsLarge = 0.97f;

// One grid that fits the area. Its scale is above zero, and full means that the last row has a
// card in every column.
struct Candidate {
    int columns, rows;
    float scale;
    bool full;
    bool follows_window;
};

// Better: a full grid, then one shaped like the window, then larger cards.
bool Better(const Candidate& a, const Candidate& b) {
    // Each rule decides only when the two grids differ in it, so scale counts only between grids
    // equal in both flags.
    if (a.full != b.full) return a.full;
    if (a.follows_window != b.follows_window) return a.follows_window;
    return a.scale > b.scale;
}

std::vector<Vec3> Places(const CardArea& area, const CardGridRequest& request, const Candidate& grid) {
    // Only the cards are scaled; the gaps keep their size in world units, here as in FitCardGrid.
    const float w = request.card_width * grid.scale, h = request.card_height * grid.scale;
    const float grid_width = grid.columns * w + (grid.columns - 1) * request.gap_across;
    const float grid_height = grid.rows * h + (grid.rows - 1) * request.gap_down;
    // Centres the grid by its outer edges. World y grows upwards, so half the grid's height is
    // added for the top and rows are subtracted from it.
    const float left = (area.left + area.right - grid_width) / 2;
    const float top = (area.bottom + area.top + grid_height) / 2;
    std::vector<Vec3> places;
    for (int i = 0; i < request.cards; ++i) {
        const int row = i / grid.columns, column = i % grid.columns;
        const int in_row = std::min(grid.columns, request.cards - row * grid.columns);
        // Sixteen cards in six columns leave four for the last row: two are lacking, so the row
        // moves in by one card and one gap.
        const float indent = (grid.columns - in_row) * (w + request.gap_across) / 2;
        places.push_back({left + indent + w / 2 + column * (w + request.gap_across),
                          top - h / 2 - row * (h + request.gap_down), 0});
    }
    return places;
}

}  // namespace

CardGrid FitCardGrid(const CardArea& area, const CardGridRequest& request) {
    const float width = area.right - area.left, height = area.top - area.bottom;
    if (request.cards <= 0 || request.card_width <= 0 || request.card_height <= 0) return {};
    std::vector<Candidate> candidates;
    for (int columns = 1; columns <= request.cards; ++columns) {
        // Rounds up: 16 cards in 6 columns take 3 rows, with 4 cards in the last.
        const int rows = (request.cards + columns - 1) / columns;
        const int last_row = request.cards - (rows - 1) * columns;
        // A last row less than half full looks like cards forgotten there.
        if (2 * last_row < columns) continue;
        // The gaps come off before the cards share the rest, so narrow areas can give zero or
        // less, which is dropped below.
        const float across = (width - (columns - 1) * request.gap_across) / (columns * request.card_width);
        const float down = (height - (rows - 1) * request.gap_down) / (rows * request.card_height);
        float scale = std::min(across, down);
        if (request.largest_scale > 0) scale = std::min(scale, request.largest_scale);
        if (scale <= 0) continue;
        const bool follows_window = request.landscape ? columns >= rows : rows >= columns;
        candidates.push_back({columns, rows, scale, last_row == columns, follows_window});
    }
    if (candidates.empty()) return {};
    // The largest scale must be known before choosing, since each candidate is measured against
    // it. The largest one passes its own test, so chosen is set after the loop.
    float largest = 0;
    for (const Candidate& c : candidates) largest = std::max(largest, c.scale);
    const Candidate* chosen = nullptr;
    for (const Candidate& c : candidates)
        if (c.scale >= largest * kAsLarge && (!chosen || Better(c, *chosen))) chosen = &c;
    // chosen points into candidates, which must not grow or be reordered between the choice and
    // here.
    return {chosen->columns, chosen->rows, chosen->scale, Places(area, request, *chosen)};
}

}  // namespace meadow
