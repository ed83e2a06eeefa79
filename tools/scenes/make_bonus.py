#!/usr/bin/env python3
"""Writes the bonus scene (scenes/BonusScene.json) from the cupboard layout.

The 16 places of the sticker cupboard come from the media build, which
draws the cupboard and knows where its frames are (the "cupboard_slots" of
layout.json, centres relative to the cupboard picture at its natural 7 x 7).
Both sets of stickers use the same 16 places: a cupboard shows one set at a
time. Run it after changing the layout or the cupboard art and commit its
output with it:

    python3 tools/scenes/make_bonus.py <build>/media/layout.json
"""

import argparse
import json
import pathlib

from scene_json import dump

SCENES = pathlib.Path(__file__).resolve().parents[2] / "scenes"

# World units: the origin is the screen centre, y up. Portrait places are
# written on the 7.5 x 10 portrait design area, which a 3:4 tablet shows
# exactly; landscape places on the 10 x 7.5 landscape one, which a wider
# window stretches sideways (see src/platform/scene/layout.h). Nothing that
# takes a tap may reach into the bottom 5 % of the screen (below y = -4.5 in
# portrait, -3.375 in landscape), and nothing comes closer to a side than 3 %
# of a square window's short side.
DESIGN_WIDTH, DESIGN_HEIGHT = 7.5, 10.0
LANDSCAPE_WIDTH, LANDSCAPE_HEIGHT = 10.0, 7.5
SAFE_BOTTOM, LANDSCAPE_SAFE_BOTTOM = -4.5, -3.375
SIDE_MARGIN = 0.3

# The cupboard fills the upper part, a little smaller than its natural size
# so that the egg below and the back button above both keep clear of it.
CUPBOARD_PICTURE_SIZE = 7.0
CUPBOARD_AT, CUPBOARD_SCALE = (0.0, 1.2), 0.9
SET_SIZE = 16

# A won sticker is shown at its own size (1.2), the size the flying sticker
# lands at; the empty frame beneath sits just inside it.
STICKER_SIZE = 1.2
EMPTY_FRAME_SIZE = 1.12

# In landscape the cupboard stands right of the middle, and the egg beside
# it on the left; both move apart on wider windows.
WIDE_CUPBOARD_AT = (1.5, -0.1)

# The egg lands low in the middle, big enough for a small finger; it slides
# in from off the left edge, on the side of the window whatever its width.
STICKER_AT, WIDE_STICKER_AT = (0.0, -3.0), (-3.1, -0.6)
EGG_SCALE = 1.45
EGG_SIZE = (1.6, 2.0)
SURPRISE_FROM, WIDE_SURPRISE_FROM = (-6.0, -3.0), (-6.4, -0.6)

# The back button, in the top left corner just clear of the cupboard; a
# little larger on a landscape window, and growing on the longest ones.
BACK_AT, BACK_SCALE = (-2.89, 4.42), 0.8
WIDE_BACK_AT, WIDE_BACK_SCALE = (-4.18, 2.93), 1 / 1.4
BACK_SIZE = 1.4


def slot_places(layout_file):
    """The 16 world centres of the cupboard's frames, row by row from the top left."""
    layout = json.loads(pathlib.Path(layout_file).read_text())
    offsets = layout["cupboard_slots"]
    if len(offsets) != SET_SIZE:
        raise SystemExit(f"{layout_file}: expected {SET_SIZE} cupboard slots, found {len(offsets)}")
    k = CUPBOARD_SCALE
    return [(round(CUPBOARD_AT[0] + k * x, 4), round(CUPBOARD_AT[1] + k * y, 4)) for x, y in offsets]


def sticker_slot(number):
    """A slot of the cupboard: its sticker's picture, hidden until won."""
    return {
        "name": f"Slot{number}",
        "image": {"picture": f"stickers/{number}", "shown": False, "size": [STICKER_SIZE, STICKER_SIZE],
                  "catches_taps": False},
    }


def cupboard(places):
    """The cupboard, an empty frame on each place, and the two slots of that place above it."""
    frames = []
    for index, (x, y) in enumerate(places):
        frames.append({
            "name": f"Empty{index + 1}",
            "position": [round(x - CUPBOARD_AT[0], 4), round(y - CUPBOARD_AT[1], 4)],
            "image": {"picture": "bonus/slot_empty", "size": [EMPTY_FRAME_SIZE, EMPTY_FRAME_SIZE],
                      "catches_taps": False},
            "children": [sticker_slot(index + 1), sticker_slot(index + 1 + SET_SIZE)],
        })
    size = CUPBOARD_PICTURE_SIZE * CUPBOARD_SCALE
    return {
        "name": "Cupboard",
        "position": list(CUPBOARD_AT),
        "image": {"picture": "bonus/cupboard", "size": [size, size], "catches_taps": False},
        "layout": {"landscape": {"position": list(WIDE_CUPBOARD_AT), "anchor": [0.5, 0]}},
        "children": frames,
    }


def sticker_and_egg():
    """The sticker being won, hidden under the egg until the egg opens."""
    return {
        "name": "Sticker",
        "active": False,
        "position": list(STICKER_AT),
        "image": {"picture": "stickers/1", "catches_taps": False},
        "layout": {"landscape": {"position": list(WIDE_STICKER_AT), "anchor": [-0.5, 0]}},
        "children": [{
            "name": "Egg",
            "scale": [EGG_SCALE, EGG_SCALE, 1],
            "image": {"picture": "eggs/0/whole"},
            "button": {"command": "Controller_Bonus.ChangeLayer"},
        }],
    }


def controller():
    return {
        "name": "Bonus",
        "controllers": [{"type": "Controller_Bonus", "fields": {
            "StickerObjects": [f"Slot{n}" for n in range(1, 2 * SET_SIZE + 1)],
            "StickerSprites": {"set": "stickers"},
            "Egg": "Egg",
            "SprkPref": "sparkle",
            "BonusAudios": {"bank": "bonus"},
            "Egg0": {"set": "eggs/0"},
            "Egg1": {"set": "eggs/1"},
            "Egg2": {"set": "eggs/2"},
            "Egg3": {"set": "eggs/3"},
            "EndEggs": {"set": "end_eggs"},
        }}],
    }


def check_fits(places):
    half_w, half_h = DESIGN_WIDTH / 2, DESIGN_HEIGHT / 2
    cupboard_half = CUPBOARD_PICTURE_SIZE * CUPBOARD_SCALE / 2
    if abs(CUPBOARD_AT[0]) + cupboard_half > half_w or CUPBOARD_AT[1] + cupboard_half > half_h + 1e-6:
        raise SystemExit("the cupboard does not fit in the design area")
    egg_bottom = STICKER_AT[1] - EGG_SIZE[1] * EGG_SCALE / 2
    if egg_bottom < SAFE_BOTTOM - 1e-6:
        raise SystemExit(f"the egg reaches down to {egg_bottom:.2f}, into the bottom strip")
    if SURPRISE_FROM[0] + EGG_SIZE[0] * EGG_SCALE / 2 > -half_w:
        raise SystemExit("the egg would be seen before it slides in")
    if any(abs(x) + STICKER_SIZE / 2 > half_w for x, _ in places):
        raise SystemExit("a cupboard slot reaches off the screen")
    if BACK_AT[0] - BACK_SIZE * BACK_SCALE / 2 < -half_w + SIDE_MARGIN - 1e-6:
        raise SystemExit("the back button comes too close to the side")
    check_fits_landscape()


def check_fits_landscape():
    """On the narrowest landscape window: side by side, clear of the edges and of each other."""
    half_w, half_h = LANDSCAPE_WIDTH / 2, LANDSCAPE_HEIGHT / 2
    cupboard_half = CUPBOARD_PICTURE_SIZE * CUPBOARD_SCALE / 2
    egg_w, egg_h = EGG_SIZE[0] * EGG_SCALE / 2, EGG_SIZE[1] * EGG_SCALE / 2
    cupboard_left = WIDE_CUPBOARD_AT[0] - cupboard_half
    if WIDE_CUPBOARD_AT[0] + cupboard_half > half_w - SIDE_MARGIN or abs(WIDE_CUPBOARD_AT[1]) + cupboard_half > half_h:
        raise SystemExit("the cupboard does not fit a landscape window")
    egg_left, egg_right = WIDE_STICKER_AT[0] - egg_w, WIDE_STICKER_AT[0] + egg_w
    if egg_left < -half_w + SIDE_MARGIN or egg_right > cupboard_left:
        raise SystemExit("the egg does not fit beside the cupboard")
    if WIDE_STICKER_AT[1] - egg_h < LANDSCAPE_SAFE_BOTTOM:
        raise SystemExit("the egg reaches into the bottom strip of a landscape window")
    if WIDE_SURPRISE_FROM[0] + egg_w > -half_w:
        raise SystemExit("the egg would be seen on a landscape window before it slides in")
    back = BACK_SIZE * WIDE_BACK_SCALE / 2
    if WIDE_BACK_AT[0] - back < -half_w + SIDE_MARGIN or WIDE_BACK_AT[1] - back < WIDE_STICKER_AT[1] + egg_h:
        raise SystemExit("the back button does not fit above the egg of a landscape window")


def bonus_scene(places):
    check_fits(places)
    return {"objects": [
        {
            "name": "Background",
            "image": {"picture": "ui/bg_bonus", "size": [7.5, 13.4], "catches_taps": False},
            "layout": {"cover": True, "landscape": {"picture": "ui/bg_bonus_wide"}},
        },
        cupboard(places),
        # Sparkles are put here, over the cupboard but behind the sticker.
        {"name": "SparkleLayer"},
        sticker_and_egg(),
        {
            "name": "SurpriseRef",
            "position": list(SURPRISE_FROM),
            "layout": {"anchor": "left", "landscape": {"position": list(WIDE_SURPRISE_FROM)}},
        },
        {
            "name": "Btn_Back",
            "position": list(BACK_AT),
            "scale": [BACK_SCALE, BACK_SCALE, 1],
            "image": {"picture": "ui/btn_back"},
            "button": {"command": "MenuController.LoadPreviousScene", "read_last": True},
            "layout": {
                "anchor": "top-left",
                "landscape": {
                    "position": list(WIDE_BACK_AT),
                    "scale": [round(WIDE_BACK_SCALE, 4), round(WIDE_BACK_SCALE, 4), 1],
                    "grow": True,
                },
            },
        },
        # Navigation: the back button, and the save when the game quits.
        {"name": "Menu", "controllers": [{"type": "MenuController"}]},
        controller(),
    ]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("layout", help="layout.json of the media build (<build>/media/layout.json)")
    args = parser.parse_args()
    path = SCENES / "BonusScene.json"
    path.write_text(dump(bonus_scene(slot_places(args.layout))) + "\n")
    print(f"wrote {path.relative_to(SCENES.parent)}")


if __name__ == "__main__":
    main()
