#!/usr/bin/env python3
"""Writes the grown-ups' part of "How hard?" (scenes/CategoryScene.json): the
padlock that opens the grown-ups' corner, the corner itself, the "time to
rest" screen and the grown-ups' check over them all. The rest of that scene
is drawn by hand; this replaces only the objects from "Btn_GrownUps" up to
the start markers, in drawing order, so the check lies over everything it
guards. Each object has its portrait place and its landscape one; panels
grow on long windows so every key stays finger-sized. Run it after a change
here and commit its output with it:

    python3 tools/scenes/make_grown_ups.py
"""

import json
import pathlib

from scene_json import dump

SCENE = pathlib.Path(__file__).resolve().parents[2] / "scenes" / "CategoryScene.json"

BLUE = [0.16, 0.33, 0.55]



def place(portrait, landscape, scale=None, lscale=None):
    """A portrait place and a landscape one, with their scales when given."""
    portrait = [round(v, 3) for v in portrait]
    landscape = [round(v, 3) for v in landscape]
    o = {"position": portrait, "layout": {"landscape": {"position": landscape}}}
    if scale: o["scale"] = scale
    if lscale: o["layout"]["landscape"]["scale"] = lscale
    return o


def gate():
    keys = []
    for i, digit in enumerate([1, 2, 3, 4, 5, 6, 7, 8, 9, 0]):
        row, col = divmod(i, 5)
        keys.append({"name": f"Gate_Key{digit}",
                     **place([-2.6 + 1.3 * col, -0.95 - 1.35 * row], [-0.2 + 1.05 * col, 0.45 - 1.1 * row],
                             None, [0.8, 0.8]),
                     "image": {"picture": f"ui/gate_key_{digit}"},
                     "button": {"command": "ParentalGate.Type", "argument": "self"}})
    glyphs = []
    names = ["Gate_Sum0", "Gate_Sum1", "Gate_Plus", "Gate_Sum2", "Gate_Sum3", "Gate_Equals"]
    pics = ["ui/gate_digit_8", "ui/gate_digit_0", "ui/gate_plus", "ui/gate_digit_4", "ui/gate_digit_7", "ui/gate_equals"]
    for i, (n, pic) in enumerate(zip(names, pics)):
        glyphs.append({"name": n, **place([-1.75 + 0.7 * i, 1.55], [-4.05 + 0.6 * i, 0.45], None, [0.85, 0.85]),
                       "image": {"picture": pic, "catches_taps": False}})
    slots = [{"name": f"Gate_Slot{i}", **place([-0.95 + 0.95 * i, 0.45], [-3.65 + 0.85 * i, -0.65], None, [0.8, 0.8]),
              "image": {"picture": "ui/gate_slot", "catches_taps": False}} for i in range(3)]
    return {
        "name": "ParentalGate",
        "active": False,
        "image": {"picture": "ui/panel_backdrop", "size": [7.6, 17.0]},
        "layout": {"cover": True},
        "controllers": [{"type": "ParentalGate", "fields": {
            "Question": "Gate_Question",
            "SumDigits": ["Gate_Sum0", "Gate_Sum1", "Gate_Sum2", "Gate_Sum3"],
            "EntrySlots": ["Gate_Slot0", "Gate_Slot1", "Gate_Slot2"],
            "RestNotice": "Gate_Rest",
            "Digits": [f"ui/gate_digit_{d}" for d in range(10)],
            "FilledSlots": [f"ui/gate_slot_{d}" for d in range(10)],
            "EmptySlot": "ui/gate_slot",
        }}],
        "children": [{
            "name": "Gate_Panel",
            "image": {"picture": "ui/gate_panel"},
            "layout": {"landscape": {"picture": "ui/gate_panel_wide", "grow": True}},
            "children": glyphs + slots + keys + [
                {"name": "Gate_Question", **place([0, -3.55], [-2.45, -1.45]),
                 "text": {"text": "Grown-ups: what is 80 + 47?", "size": 0.24, "color": BLUE}},
                {"name": "Gate_Rest", "active": False, **place([0, -1.62], [1.9, -0.1], None, [0.82, 0.85]),
                 "image": {"picture": "ui/gate_wait"}},
                {"name": "Btn_CloseGate", **place([2.85, 3.62], [4.15, 1.45], [0.75, 0.75], [0.7, 0.7]),
                 "image": {"picture": "ui/btn_close"},
                 "button": {"command": "ParentalGate.Close"}},
            ],
        }],
    }


# The corner's choices; the controller writes what each is set to.
CHOICES = ["Corner_MusicVolume", "Corner_VoicesVolume", "Corner_EffectsVolume", "Corner_WrongPair",
           "Corner_Preview", "Corner_SpokenNames", "Corner_Letters", "Corner_PlayTime", "Corner_Language"]


def corner():
    children = [
        {"name": "Corner_Summary", **place([0, 3.1], [-0.3, 0.98]),
         "text": {"text": "", "size": 0.23, "color": BLUE}},
        {"name": "Btn_CloseCorner", **place([2.95, 4.1], [4.2, 1.82], [0.76, 0.76], [0.7, 0.7]),
         "image": {"picture": "ui/btn_close"}, "button": {"command": "GrownUpsCorner.Close"}},
    ]
    lx = [-3.5, -1.17, 1.17, 3.5]
    for i, name in enumerate(CHOICES[:8]):
        prow, pcol = divmod(i, 2)
        lrow, lcol = divmod(i, 4)
        # Nine choices on a phone: four rows of two a little smaller, and the language below.
        children.append({"name": name, **place([-1.58 + 3.16 * pcol, 2.25 - 1.05 * prow], [lx[lcol], 0.15 - 1.02 * lrow],
                                               [0.94, 0.94], [1, 1]),
                         "image": {"picture": "ui/choice"},
                         "text": {"text": "", "size": 0.22, "color": [1, 1, 1]},
                         "button": {"command": "GrownUpsCorner.Change", "argument": "self"}})
        children[-1]["layout"]["landscape"]["picture"] = "ui/choice_narrow"
    # The language has a row of its own on a phone, and the bottom row's
    # last place in a wide window.
    children.append({"name": "Corner_Language", **place([0, -1.95], [lx[3], -1.87], [0.94, 0.94], [1, 1]),
                     "image": {"picture": "ui/choice"},
                     "text": {"text": "", "size": 0.22, "color": [1, 1, 1]},
                     "button": {"command": "GrownUpsCorner.Change", "argument": "self"}})
    children[-1]["layout"]["landscape"]["picture"] = "ui/choice_narrow"
    # Adding photos shares the last place with quitting: a browser, the
    # only place photos are picked from inside the game, has no quit.
    bottom = [("Corner_Reset", "ui/choice_warn", "GrownUpsCorner.ResetProgress", "Reset progress", 0),
              ("Corner_Store", "ui/choice_small", "GrownUpsCorner.OpenStorePage", "Store page", 1),
              ("Corner_Quit", "ui/choice_small", "GrownUpsCorner.Quit", "Quit the game", 2),
              ("Corner_AddPhotos", "ui/choice_small", "GrownUpsCorner.AddPhotos", "Add photos", 2)]
    for name, pic, command, label, i in bottom:
        children.append({"name": name, **place([-2.25 + 2.25 * i, -3.1], [lx[i], -1.87], [0.95, 0.95], [1, 0.91]),
                         "image": {"picture": pic},
                         "text": {"text": label, "size": 0.24, "color": [1, 1, 1]},
                         "button": {"command": command}})
    # Shown only where photos can be picked.
    next(c for c in children if c["name"] == "Corner_AddPhotos")["active"] = False
    # Beside the summary in a wide window, where the bottom row is full.
    children.append({"name": "Corner_Note", **place([0, -4.0], [3.55, 0.98]),
                     "text": {"text": "Tap a button for\nits next choice.", "size": 0.2, "color": BLUE}})
    return {
        "name": "GrownUpsCorner",
        "active": False,
        "image": {"picture": "ui/panel_backdrop", "size": [7.6, 17.0]},
        "layout": {"cover": True},
        "controllers": [{"type": "GrownUpsCorner", "fields": {
            "Summary": "Corner_Summary",
            "Choices": CHOICES,
            "ResetButton": "Corner_Reset",
            "StoreButton": "Corner_Store",
            "QuitButton": "Corner_Quit",
            "AddPhotosButton": "Corner_AddPhotos",
        }}],
        "children": [{
            "name": "Corner_Panel",
            "image": {"picture": "ui/corner_panel"},
            "layout": {"landscape": {"picture": "ui/corner_panel_wide", "grow": True}},
            "children": children,
        }],
    }

button = {
    "name": "Btn_GrownUps",
    "position": [-2.85, -3.8],
    "scale": [0.76, 0.76],
    "image": {"picture": "ui/btn_grownups"},
    "layout": {"anchor": "bottom-left",
               "landscape": {"position": [-4.2, -2.75], "scale": [0.714, 0.714], "grow": True}},
    "button": {"command": "GrownUpsCorner.Ask", "read_last": True},
}

rest = {
    "name": "RestScreen",
    "active": False,
    "image": {"picture": "ui/panel_backdrop", "size": [7.6, 17.0]},
    "layout": {"cover": True},
    "children": [
        {"name": "Rest_Panel", "image": {"picture": "ui/rest_panel"},
         "layout": {"landscape": {"scale": [0.72, 0.72], "grow": True}},
         "children": [
             {"name": "Btn_EndRest", "position": [0, -2.3], "scale": [0.8, 0.8],
              "layout": {"landscape": {"scale": [1.1, 1.1]}},
              "image": {"picture": "ui/btn_grownups"}, "button": {"command": "MenuController.EndRest"}},
         ]},
    ],
}


def block(obj):
    return "\n".join("    " + line for line in dump(obj).splitlines())


def main():
    text = SCENE.read_text()
    start = text.index('    {\n      "name": "Btn_GrownUps"')
    end = text.index('    {"name": "From_Title"')
    text = text[:start] + ",\n".join(block(o) for o in (button, corner(), rest, gate())) + ",\n" + text[end:]
    json.loads(text)
    SCENE.write_text(text)


if __name__ == "__main__":
    main()
