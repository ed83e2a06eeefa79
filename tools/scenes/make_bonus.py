#!/usr/bin/env python3
"""Writes the bonus scene (scenes/BonusScene.json) and the sticker book
(scenes/StickerBook.json) from the cupboard layout.

The 16 places of the sticker cupboard come from the media build, which
draws the cupboard and knows where its frames are (the "cupboard_slots" of
layout.json, centres relative to the cupboard picture at its natural 7 x 7).
Both sets of stickers use the same 16 places: a cupboard shows one set at a
time. The sticker book is the same cupboard at its natural size, with
nothing else on it, each won sticker a button a child can tap. Run it after
changing the layout or the cupboard art and commit its output with it:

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

# The sticker book: the cupboard at its natural size, a little above the
# middle in portrait (clear of the back button) and in the middle of a
# landscape window. Its stickers are buttons, each nearly as large as its
# frame, so they stay 12 mm under a finger on a 21:9 phone.
BOOK_CUPBOARD_AT, WIDE_BOOK_CUPBOARD_AT = (0.0, 0.2), (0.0, -0.1)
BOOK_SCALE = 1.0
BOOK_STICKER_SIZE = 1.36
BOOK_EMPTY_FRAME_SIZE = 1.25
BOOK_BACK_AT = (-2.89, 4.35)


def read_offsets(layout_file):
    """The 16 centres of the cupboard's frames on its picture at natural size, row by row from the top left."""
    layout = json.loads(pathlib.Path(layout_file).read_text())
    offsets = layout["cupboard_slots"]
    if len(offsets) != SET_SIZE:
        raise SystemExit(f"{layout_file}: expected {SET_SIZE} cupboard slots, found {len(offsets)}")
    return offsets


def slot_places(offsets, at=CUPBOARD_AT, scale=CUPBOARD_SCALE):
    """The 16 world centres of the cupboard's frames."""
    return [(round(at[0] + scale * x, 4), round(at[1] + scale * y, 4)) for x, y in offsets]


def sticker_slot(number):
    """A slot of the bonus scene's cupboard: its sticker's picture, hidden until won."""
    return {
        "name": f"Slot{number}",
        "image": {"picture": f"stickers/{number}", "shown": False, "size": [STICKER_SIZE, STICKER_SIZE],
                  "catches_taps": False},
    }


def book_slot(number):
    """A slot of the sticker book: hidden until won, then a sticker to tap."""
    return {
        "name": f"Slot{number}",
        "image": {"picture": f"stickers/{number}", "shown": False, "size": [BOOK_STICKER_SIZE, BOOK_STICKER_SIZE]},
        "button": {"command": "StickerBook.Wiggle", "argument": "self"},
    }


def cupboard(places, at=CUPBOARD_AT, scale=CUPBOARD_SCALE, frame_size=EMPTY_FRAME_SIZE, slot=sticker_slot,
             layout=None):
    """The cupboard, an empty frame on each place, and the two slots of that place above it."""
    frames = []
    for index, (x, y) in enumerate(places):
        frames.append({
            "name": f"Empty{index + 1}",
            "position": [round(x - at[0], 4), round(y - at[1], 4)],
            "image": {"picture": "bonus/slot_empty", "size": [frame_size, frame_size], "catches_taps": False},
            "children": [slot(index + 1), slot(index + 1 + SET_SIZE)],
        })
    size = CUPBOARD_PICTURE_SIZE * scale
    return {
        "name": "Cupboard",
        "position": list(at),
        "image": {"picture": "bonus/cupboard", "size": [size, size], "catches_taps": False},
        "layout": layout or {"landscape": {"position": list(WIDE_CUPBOARD_AT), "anchor": [0.5, 0]}},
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


def background():
    return {
        "name": "Background",
        "image": {"picture": "ui/bg_bonus", "size": [7.5, 13.4], "catches_taps": False},
        "layout": {"cover": True, "landscape": {"picture": "ui/bg_bonus_wide"}},
    }


def back_button(at, command):
    return {
        "name": "Btn_Back",
        "position": list(at),
        "scale": [BACK_SCALE, BACK_SCALE, 1],
        "image": {"picture": "ui/btn_back"},
        "button": {"command": command, "read_last": True},
        "layout": {
            "anchor": "top-left",
            "landscape": {
                "position": list(WIDE_BACK_AT),
                "scale": [round(WIDE_BACK_SCALE, 4), round(WIDE_BACK_SCALE, 4), 1],
                "grow": True,
            },
        },
    }


def bonus_scene(offsets):
    places = slot_places(offsets)
    check_fits(places)
    return {"objects": [
        background(),
        cupboard(places),
        # Sparkles are put here, over the cupboard but behind the sticker.
        {"name": "SparkleLayer"},
        sticker_and_egg(),
        {
            "name": "SurpriseRef",
            "position": list(SURPRISE_FROM),
            "layout": {"anchor": "left", "landscape": {"position": list(WIDE_SURPRISE_FROM)}},
        },
        back_button(BACK_AT, "MenuController.LoadPreviousScene"),
        # Navigation: the back button, and the save when the game quits.
        {"name": "Menu", "controllers": [{"type": "MenuController"}]},
        controller(),
    ]}


def check_book_fits(offsets):
    """Portrait: the stickers clear of the back button and the sides; landscape: of the window's edges."""
    half = BOOK_STICKER_SIZE / 2
    spacing = min(abs(a[0] - b[0]) or 99 for a in offsets for b in offsets) * BOOK_SCALE
    if spacing < BOOK_STICKER_SIZE:
        raise SystemExit("the sticker book's stickers would overlap")
    places = slot_places(offsets, BOOK_CUPBOARD_AT, BOOK_SCALE)
    back_bottom = BOOK_BACK_AT[1] - BACK_SIZE * BACK_SCALE / 2
    if max(y for _, y in places) + half > back_bottom:
        raise SystemExit("the sticker book's top row reaches the back button")
    if max(abs(x) for x, _ in places) + half > DESIGN_WIDTH / 2 - SIDE_MARGIN:
        raise SystemExit("the sticker book's stickers come too close to the sides")
    wide = slot_places(offsets, WIDE_BOOK_CUPBOARD_AT, BOOK_SCALE)
    if min(y for _, y in wide) - half < LANDSCAPE_SAFE_BOTTOM:
        raise SystemExit("the sticker book's bottom row reaches into the bottom strip of a landscape window")
    if max(y for _, y in wide) + half > LANDSCAPE_HEIGHT / 2 - SIDE_MARGIN:
        raise SystemExit("the sticker book's top row comes too close to the top of a landscape window")


def book_scene(offsets):
    check_book_fits(offsets)
    places = slot_places(offsets, BOOK_CUPBOARD_AT, BOOK_SCALE)
    layout = {"landscape": {"position": list(WIDE_BOOK_CUPBOARD_AT)}}
    return {"objects": [
        background(),
        cupboard(places, BOOK_CUPBOARD_AT, BOOK_SCALE, BOOK_EMPTY_FRAME_SIZE, book_slot, layout),
        back_button(BOOK_BACK_AT, "MenuController.LoadOMenu"),
        # Navigation: the back button, and the save when the game quits.
        {"name": "Menu", "controllers": [{"type": "MenuController"}]},
        {"name": "Book", "controllers": [{"type": "StickerBook", "fields": {
            "StickerObjects": [f"Slot{n}" for n in range(1, 2 * SET_SIZE + 1)],
            "BonusAudios": {"bank": "bonus"},
        }}]},
    ]}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("layout", help="layout.json of the media build (<build>/media/layout.json)")
    args = parser.parse_args()
    offsets = read_offsets(args.layout)
    for name, scene in (("BonusScene", bonus_scene(offsets)), ("StickerBook", book_scene(offsets))):
        path = SCENES / f"{name}.json"
        path.write_text(dump(scene) + "\n")
        print(f"wrote {path.relative_to(SCENES.parent)}")


if __name__ == "__main__":
    main()
