#!/usr/bin/env python3
"""Writes the four board scenes (scenes/GameScene_*.json) from one layout.

The boards differ only in their card grid; the top bar, the popups and the
wiring of the board controller are the same on all four, so they are
written from here rather than kept in step by hand. Run it after changing
the layout and commit its output with it:

    python3 tools/scenes/make_boards.py
"""

import json
import pathlib

from scene_json import dump

SCENES = pathlib.Path(__file__).resolve().parents[2] / "scenes"

# World units: the origin is the screen centre, y up. Portrait places are
# written on the 7.5 x 10 portrait design area, which a 3:4 tablet shows
# exactly and a 9:16 phone shows with a band above and below; landscape
# places on the 10 x 7.5 landscape one, which a wider window stretches
# sideways. Anchored objects keep their distance to their edge of the
# window (src/platform/scene/layout.h). Nothing that takes a tap may reach
# into the bottom 5 % of the screen.
DESIGN_WIDTH, DESIGN_HEIGHT = 7.5, 10.0

# Each board's base card, which its card scale then makes bigger, as big as
# its grid allows: small hands need big cards. The face pictures are 4:5, so
# the cards are too. The board itself fits its grid to the window (the
# places written here are those of a portrait phone, checked to fit); its
# gaps are written for each shape, tighter in landscape, where sixteen
# cards must share the width of the window.

# The band the cards may use: under the top bar, above the bottom strip.
CARD_AREA_TOP, CARD_AREA_BOTTOM = 3.72, -4.45

BOARDS = [
    # name, pairs, columns, rows, card scale, gap across, gap down, base card width and height,
    # landscape gap across and down
    ("GameScene_Tiny", 2, 2, 2, 2.0, 0.5, 0.35, 1.32, 1.65, 0.25, 0.3),
    ("GameScene_Easy", 3, 2, 3, 1.5, 0.45, 0.3, 1.32, 1.65, 0.35, 0.25),
    ("GameScene_Normal", 6, 3, 4, 1.3, 0.22, 0.12, 1.2, 1.5, 0.2, 0.15),
    ("GameScene_Hard", 8, 4, 4, 1.0, 0.2, 0.2, 1.5, 1.875, 0.08, 0.1),
]

# Any face and cover will do: the deal puts the real ones on.
PLACEHOLDER_FACE = "objects/animal/lion"
PLACEHOLDER_COVER = "covers/animal/1"

# The top bar, on one line across the top of the design area, its ends
# anchored to the window's top corners. Its ends keep clear of the sides by
# more than 3 % of a square window's short side. On a landscape window the
# bar is drawn a little larger, as touch targets must be at least 12 mm on
# a 7-inch screen whatever its shape, and grows on windows longer than
# 16:10; the cards fill what is under it.
BAR_Y = 4.35
HOME_AT, HOME_SCALE = (-2.85, BAR_Y), 0.8
# The door badge of a home that asks, on its lower right, in home's own units.
HOME_BADGE_AT = (0.55, -0.5)
LEVEL_AT = (-0.6, BAR_Y)
# The start button covers the level badge while the faces are shown: it is
# only there before play, and the cards need every bit of the height. At
# 0.93, a little below the bar's line, its pill hides the whole badge, rim
# and shadow too, and it is over 12 mm high on a 7-inch phone of 9:16.
START_AT, START_SCALE = (-0.6, BAR_Y - 0.03), 0.93
COIN_BADGE_AT, COIN_BADGE_SIZE = (2.5, BAR_Y), (2.0, 0.82)
COIN_AT, COIN_SIZE = (1.5, BAR_Y), 0.86

WIDE_BAR_Y = 2.93
WIDE_HOME_AT, WIDE_HOME_SCALE = (-4.18, WIDE_BAR_Y), 1 / 1.4
WIDE_LEVEL_AT = (-0.5, WIDE_BAR_Y)
WIDE_START_AT, WIDE_START_SCALE = (-0.5, WIDE_BAR_Y), 1 / 1.2
WIDE_COIN_BADGE_AT = (3.68, WIDE_BAR_Y)
WIDE_COIN_AT = (2.68, WIDE_BAR_Y)
# Two children taking turns: their badges take the level badge's place in
# the bar (the level shows on the win card), drawn under the start button,
# which covers them only while the faces are shown. On the win card they sit
# under the panel, or beside it in landscape, each with its crown.
PLAYER_AT = [(-1.42, BAR_Y), (0.2, BAR_Y)]
WIDE_PLAYER_AT = [(-1.6, WIDE_BAR_Y - 0.12), (0.6, WIDE_BAR_Y - 0.12)]
PLAYER_PAIRS_AT = (0.44, -0.04)
PLAYER_PAIRS_COLOUR = [0.25, 0.2, 0.3, 1]
WIN_PLAYER_AT = [(-1.25, -3.1), (1.25, -3.1)]
WIDE_WIN_PLAYER_AT, WIDE_WIN_PLAYER_SCALE = [(-3.75, 0.1), (3.75, 0.1)], 0.8
WIN_PLAYER_SCALE = 0.9
CROWN_AT, CROWN_SCALE = (-0.5, 0.62), 0.8
TOP_BAR = ["Btn_Home", "LevelBadge", "CoinBadge", "Image_Coin", "Btn_Start"]

LEVEL_TEXT_COLOUR = [0.16, 0.42, 0.18, 1]
COINS_TEXT_COLOUR = [0.55, 0.3, 0.02, 1]
WIN_LEVEL_COLOUR = [0.85, 0.33, 0.12, 1]
WIN_COINS_COLOUR = [0.5, 0.3, 0.05, 1]
WIN_BOARD_COINS_COLOUR = [0.8, 0.45, 0.0, 1]

# Fireworks go off around the win panel, clear of its text; beside it in
# landscape, spreading a little with the window.
FIRE_PLACES = [(-2.5, 3.7), (2.55, 3.5), (-2.7, -2.6), (2.6, -2.85)]
WIDE_FIRE_PLACES = [(-4.2, 1.9), (4.3, 1.7), (-4.4, -1.9), (4.2, -2.2)]

# The lucky popup over the middle of the cards.
LUCKY_AT, WIDE_LUCKY_AT = (0, 0.3), (0, -0.5)
WIN_PANEL_AT, WIDE_WIN_PANEL_AT = (0, 0.45), (0, 0)

SCORE_POPUPS = ["score_popup", "score_popup_wide", "score_popup_lucky", "score_popup_lucky_wide"]


def card_places(columns, rows, scale, gap_x, gap_y, card_w, card_h):
    """Card centres row by row from the top left, the grid centred in the band."""
    w, h = card_w * scale, card_h * scale
    width = columns * w + (columns - 1) * gap_x
    height = rows * h + (rows - 1) * gap_y
    band = CARD_AREA_TOP - CARD_AREA_BOTTOM
    if width > DESIGN_WIDTH - 0.2 or height > band + 1e-6:
        raise SystemExit(f"a {columns} x {rows} grid at {scale} ({width:.2f} x {height:.2f}) does not fit")
    top = CARD_AREA_TOP - (band - height) / 2
    left = -width / 2
    return [
        (round(left + w / 2 + c * (w + gap_x), 3), round(top - h / 2 - r * (h + gap_y), 3))
        for r in range(rows)
        for c in range(columns)
    ]


def card(name, place, scale, card_w, card_h):
    return {
        "name": name,
        "tag": "Closed",
        "position": list(place),
        "scale": [scale, scale, 1],
        "image": {"picture": PLACEHOLDER_FACE, "size": [card_w, card_h]},
        "button": {"enabled": False, "command": "GameController.OnButtonClick", "argument": "self"},
        "children": [
            {
                "name": "Cover",
                # Lets the tap through to the card's own button beneath.
                "image": {"picture": PLACEHOLDER_COVER, "size": [card_w, card_h], "catches_taps": False},
            }
        ],
    }


def bar_layout(anchor, wide_at, wide_scale=1.0):
    """A part of the top bar: pinned to its corner or the top edge, larger and growing in landscape."""
    landscape = {"position": list(wide_at), "grow": True}
    if wide_scale != 1.0:
        landscape["scale"] = [round(wide_scale, 4), round(wide_scale, 4), 1]
    return {"anchor": anchor, "landscape": landscape}


def top_bar():
    return [
        {
            "name": "Btn_Home",
            "position": list(HOME_AT),
            "scale": [HOME_SCALE, HOME_SCALE, 1],
            "image": {"picture": "ui/btn_home"},
            # One tap only makes home ask; a second within two seconds goes.
            "button": {"command": "HomeButton.Press", "read_last": True},
            "layout": bar_layout("top-left", WIDE_HOME_AT, WIDE_HOME_SCALE),
            "controllers": [{"type": "HomeButton", "fields": {"Badge": "Home_Badge", "Menu": "Menu"}}],
            "children": [
                {
                    "name": "Home_Badge",
                    "active": False,
                    "position": list(HOME_BADGE_AT),
                    "image": {"picture": "ui/badge_door", "catches_taps": False},
                }
            ],
        },
        {
            "name": "LevelBadge",
            "position": list(LEVEL_AT),
            "image": {"picture": "ui/level_badge", "catches_taps": False},
            "layout": bar_layout("top", WIDE_LEVEL_AT),
            "children": [
                {
                    "name": "LevelNum",
                    "position": [0, -0.02],
                    "text": {"text": "Level 1", "size": 0.56, "color": LEVEL_TEXT_COLOUR},
                }
            ],
        },
        {
            "name": "CoinBadge",
            "position": list(COIN_BADGE_AT),
            "image": {"picture": "ui/coin_badge", "size": list(COIN_BADGE_SIZE), "catches_taps": False},
            "layout": bar_layout("top-right", WIDE_COIN_BADGE_AT),
            "children": [
                {
                    "name": "CoinsText",
                    "position": [0.22, -0.02],
                    "text": {"text": "0", "size": 0.56, "color": COINS_TEXT_COLOUR},
                }
            ],
        },
        {
            # Score popups are placed under the coin, so it has no children
            # of its own; drawn after the cards, the popups show above them.
            "name": "Image_Coin",
            "position": list(COIN_AT),
            "image": {"picture": "ui/coin", "size": [COIN_SIZE, COIN_SIZE], "catches_taps": False},
            "layout": bar_layout("top-right", WIDE_COIN_AT),
        },
        {
            "name": "Btn_Start",
            "active": False,
            "position": list(START_AT),
            "scale": [START_SCALE, START_SCALE, 1],
            "image": {"picture": "ui/btn_start"},
            "button": {"command": "GameController.StartMatch"},
            "layout": bar_layout("top", WIDE_START_AT, WIDE_START_SCALE),
        },
    ]


def player_badges():
    """Each player's badge in the bar: a holder the layout places, the badge the board sizes and hops."""
    return [
        {
            "name": f"Player{i + 1}",
            "active": False,
            "position": list(at),
            "layout": bar_layout("top", wide),
            "children": [
                {
                    "name": f"PlayerBadge{i + 1}",
                    "image": {"picture": f"ui/player_badge_{i + 1}", "catches_taps": False},
                    "children": [
                        {
                            "name": f"PlayerPairs{i + 1}",
                            "position": list(PLAYER_PAIRS_AT),
                            "text": {"text": "0", "size": 0.62, "color": PLAYER_PAIRS_COLOUR},
                        }
                    ],
                }
            ],
        }
        for i, (at, wide) in enumerate(zip(PLAYER_AT, WIDE_PLAYER_AT))
    ]


def win_players():
    """Both players' badges on the win card, their pairs on them and a crown for the one with more."""
    return [
        {
            "name": f"WinPlayer{i + 1}",
            "active": False,
            "position": list(at),
            "scale": [WIN_PLAYER_SCALE, WIN_PLAYER_SCALE, 1],
            "image": {"picture": f"ui/player_badge_{i + 1}", "catches_taps": False},
            "layout": {"landscape": {"position": list(wide), "anchor": [0.5 if wide[0] > 0 else -0.5, 0],
                                     "scale": [WIDE_WIN_PLAYER_SCALE, WIDE_WIN_PLAYER_SCALE, 1]}},
            "children": [
                {
                    "name": f"WinPlayerPairs{i + 1}",
                    "position": list(PLAYER_PAIRS_AT),
                    "text": {"text": "0", "size": 0.62, "color": PLAYER_PAIRS_COLOUR},
                },
                {
                    "name": f"WinCrown{i + 1}",
                    "active": False,
                    "position": list(CROWN_AT),
                    "scale": [CROWN_SCALE, CROWN_SCALE, 1],
                    "image": {"picture": "ui/crown", "catches_taps": False},
                },
            ],
        }
        for i, (at, wide) in enumerate(zip(WIN_PLAYER_AT, WIDE_WIN_PLAYER_AT))
    ]


def win_menu():
    return {
        "name": "WinMenu",
        "active": False,
        # A dimmed sheet over the whole window that keeps taps off the
        # board while the popup shows.
        "image": {"picture": "ui/panel_backdrop", "size": [7.6, 17.0]},
        "layout": {"cover": True},
        "children": [
            {
                "name": "WinPanel",
                "position": list(WIN_PANEL_AT),
                "image": {"picture": "ui/win_panel"},
                "layout": {"landscape": {"position": list(WIDE_WIN_PANEL_AT)}},
                "children": [
                    {
                        # The level number on a badge of its own, which grows in.
                        "name": "WinLevelBadge",
                        "position": [0, 1.0],
                        "image": {"picture": "ui/level_badge", "size": [3.2, 1.05], "catches_taps": False},
                        "children": [
                            {
                                "name": "WinLeveltext",
                                "position": [0, -0.02],
                                "text": {"text": "LEVEL 1", "size": 0.68, "color": WIN_LEVEL_COLOUR},
                            }
                        ],
                    },
                    # This board's coins: one coin for every 5, popping in
                    # as the count beside the total goes up.
                    {"name": "WinCoinRow", "position": [0, -0.05]},
                    # The count and the total grow away from the gap between
                    # them, so a long word for "coins" never runs into the count.
                    {
                        "name": "WinBoardCoinsText",
                        "position": [-0.9, -0.92],
                        "text": {"text": "+0", "size": 0.62, "color": WIN_BOARD_COINS_COLOUR, "align": "right"},
                    },
                    {
                        "name": "WinCoinsText",
                        "position": [-0.5, -0.92],
                        "text": {"text": "Coins: 0", "size": 0.46, "color": WIN_COINS_COLOUR, "align": "left"},
                    },
                    {
                        "name": "Btn_Next",
                        "position": [0, -1.75],
                        "image": {"picture": "ui/btn_next"},
                        "button": {"command": "MenuController.ReloadScene"},
                    },
                ],
            },
        ]
        + [
            {
                "name": f"FirePos{i + 1}",
                "position": list(at),
                "layout": {"landscape": {"position": list(wide), "anchor": [0.5 if wide[0] > 0 else -0.5, 0]}},
            }
            for i, (at, wide) in enumerate(zip(FIRE_PLACES, WIDE_FIRE_PLACES))
        ]
        + win_players(),
    }


def background():
    """The picnic blanket, covering the whole window; a wide one for landscape windows."""
    return {
        "name": "Background",
        "image": {"picture": "ui/bg_board", "size": [7.5, 13.4]},
        "layout": {"cover": True, "landscape": {"picture": "ui/bg_board_wide"}},
    }


def board_scene(pairs, columns, rows, scale, gap_x, gap_y, card_w, card_h, wide_gap_x, wide_gap_y):
    places = card_places(columns, rows, scale, gap_x, gap_y, card_w, card_h)
    if len(places) != 2 * pairs:
        raise SystemExit(f"{columns} x {rows} places for {pairs} pairs")
    first = [f"Card{i + 1}" for i in range(pairs)]
    second = [f"{name}_Match" for name in first]
    # Laid out pair by pair; the shuffle at board start mixes them anyway.
    names = [n for pair in zip(first, second) for n in pair]
    cards = [card(name, place, scale, card_w, card_h) for name, place in zip(names, places)]

    objects = [
        background(),
        *cards,
        *player_badges(),
        *top_bar(),
        {
            "name": "LuckyPopup",
            "position": list(LUCKY_AT),
            "scale": [0, 0, 0],
            "image": {"picture": "ui/lucky_popup"},
            "layout": {"landscape": {"position": list(WIDE_LUCKY_AT)}},
        },
        win_menu(),
        # The cards fly in for a second; then the preview begins.
        {"name": "GoTrigger", "button": {"command": "GameController.GO"}},
        {
            "name": "GoTimer",
            "controllers": [{"type": "SceneTimer", "fields": {"Delay": 1.0, "Press": ["GoTrigger"]}}],
        },
        # Navigation: the home and next buttons, and the save when the game quits.
        {"name": "Menu", "controllers": [{"type": "MenuController"}]},
        {
            "name": "Board",
            "controllers": [
                {
                    "type": "GameController",
                    "fields": {
                        "AllBtns": names,
                        "Winmenu": "WinMenu",
                        "LevelNum": "LevelNum",
                        "CoinsText": "CoinsText",
                        "AddScorePrefabs": SCORE_POPUPS,
                        "Firepreafb": "firework",
                        "FireposTrans": [f"FirePos{i + 1}" for i in range(len(FIRE_PLACES))],
                        "ExplosionPref": "coin_burst",
                        "LuckyPopup": "LuckyPopup",
                        "WinLeveltext": "WinLeveltext",
                        "WinCoinsText": "WinCoinsText",
                        "FirstGroup": first,
                        "SecondGroup": second,
                        "StartButton": "Btn_Start",
                        "FoundMark": "found_tick",
                        "WinLevelBadge": "WinLevelBadge",
                        "WinCoinRow": "WinCoinRow",
                        "WinCoinPref": "win_coin",
                        "WinBoardCoinsText": "WinBoardCoinsText",
                        "TopBar": TOP_BAR,
                        "PlayerBadges": ["PlayerBadge1", "PlayerBadge2"],
                        "PlayerPairsTexts": ["PlayerPairs1", "PlayerPairs2"],
                        "WinPlayerBadges": ["WinPlayer1", "WinPlayer2"],
                        "WinPlayerPairsTexts": ["WinPlayerPairs1", "WinPlayerPairs2"],
                        "WinCrowns": ["WinCrown1", "WinCrown2"],
                        "CardGap": [gap_x, gap_y],
                        "CardGapLandscape": [wide_gap_x, wide_gap_y],
                    },
                }
            ],
        },
    ]
    return {"objects": objects}


def main():
    for name, *layout in BOARDS:
        path = SCENES / f"{name}.json"
        path.write_text(dump(board_scene(*layout)) + "\n")
        print(f"wrote {path.relative_to(SCENES.parent)}")


if __name__ == "__main__":
    main()
