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

# World units: the origin is the screen centre, y up; the 7.5 x 10 design
# area always shows, and a 3:4 tablet shows exactly that. Nothing that takes
# a tap may reach into the bottom 5 % of that screen (below y = -4.5).
DESIGN_WIDTH, DESIGN_HEIGHT = 7.5, 10.0
SAFE_BOTTOM = -4.5

# The cupboard fills the upper part, a little smaller than its natural size
# so that the egg below and the back button above both keep clear of it.
CUPBOARD_PICTURE_SIZE = 7.0
CUPBOARD_AT, CUPBOARD_SCALE = (0.0, 1.2), 0.9
SET_SIZE = 16

# A won sticker is shown at its own size (1.2), the size the flying sticker
# lands at; the empty frame beneath sits just inside it.
STICKER_SIZE = 1.2
EMPTY_FRAME_SIZE = 1.12

# The egg lands low in the middle, big enough for a small finger; it slides
# in from off the left edge.
STICKER_AT = (0.0, -3.0)
EGG_SCALE = 1.45
EGG_SIZE = (1.6, 2.0)
SURPRISE_FROM = (-6.0, -3.0)

# The back button, in the top left corner just clear of the cupboard.
BACK_AT, BACK_SCALE = (-3.15, 4.42), 0.8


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
        "children": frames,
    }


def sticker_and_egg():
    """The sticker being won, hidden under the egg until the egg opens."""
    return {
        "name": "Sticker",
        "active": False,
        "position": list(STICKER_AT),
        "image": {"picture": "stickers/1", "catches_taps": False},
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


def bonus_scene(places):
    check_fits(places)
    return {"objects": [
        {"name": "Background", "image": {"picture": "ui/bg_bonus", "size": [7.5, 13.4], "catches_taps": False}},
        cupboard(places),
        # Sparkles are put here, over the cupboard but behind the sticker.
        {"name": "SparkleLayer"},
        sticker_and_egg(),
        {"name": "SurpriseRef", "position": list(SURPRISE_FROM)},
        {
            "name": "Btn_Back",
            "position": list(BACK_AT),
            "scale": [BACK_SCALE, BACK_SCALE, 1],
            "image": {"picture": "ui/btn_back"},
            "button": {"command": "MenuController.LoadPreviousScene", "read_last": True},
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
