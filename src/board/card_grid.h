#pragma once
// The card grid of a board: how many columns and rows, how big the cards
// and where each one lies, in the part of the window the cards may use.
// Small hands need big cards, so the grid is the one that makes them
// largest: a Hard board is four by four on a phone, eight by two on a wide
// monitor and six, six and four on a 16:10 one.

#include <vector>

#include "platform/scene/types.h"

namespace meadow {

// World units.
struct CardArea {
    float left = 0, right = 0, bottom = 0, top = 0;
};

struct CardGridRequest {
    int cards = 0;
    // A card's picture at scale 1.
    float card_width = 1, card_height = 1;
    float gap_across = 0, gap_down = 0;
    // Between grids that make the cards nearly as large, the one shaped like
    // the window: taller than wide in a portrait window, wider in a landscape one.
    bool landscape = false;
    // No card grows beyond this scale (0: as large as the area allows).
    float largest_scale = 0;
};

struct CardGrid {
    int columns = 0, rows = 0;
    float scale = 0;
    // Row by row from the top left, the grid centred in the area; a last
    // row that is not full is centred under the others.
    std::vector<Vec3> places;
};

// No places when the cards fit in no grid at all (an area of no size).
CardGrid FitCardGrid(const CardArea& area, const CardGridRequest& request);

}  // namespace meadow
