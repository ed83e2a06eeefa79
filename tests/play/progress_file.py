#!/usr/bin/env python3
"""Checks that a progress file is exactly what the game writes for the shared
state a state dump shows: the header, then every stored value in key order.

    progress_file.py PROGRESS_FILE DUMP.json
"""

import json
import sys


def stored_values(config):
    """The stored values of a dump's shared state, by their keys in the file."""
    return {
        "RemainCoins": config["CoinsCount"], "EasyLevelNum": config["EasylevelCount"],
        "NormalLevelNum": config["NormallevelCount"], "HardLevelNum": config["HardlevelCount"],
        "TinyLevelNum": config["TinylevelCount"],
        "StickerIndex": config["StickerIndex"], "EggsIndex": config["EggsIndex"],
        # One bit for each filled place of the cupboard, place 1 the lowest.
        "StickerPlaces": sum(1 << i for i, filled in enumerate(config["StickerStatus"]) if filled),
        "EggPaid": int(config["EggPaid"]), "MusicOn": int(config["MusicOn"]), "VoicesOn": int(config["VoicesOn"]),
        # The grown-ups' choices, under their own names.
        **{key: config[key] for key in ("MusicVolume", "VoicesVolume", "EffectsVolume", "WrongPairWait",
                                        "PreviewSeconds", "SayEveryCard", "LowerCaseLetters", "PlayMinutes",
                                        "PlayerCount", "Language")},
    }


def main():
    progress, dump = sys.argv[1], sys.argv[2]
    values = stored_values(json.load(open(dump))["config"])
    wanted = "# Memory Meadow progress\n" + "".join(f"{k}={values[k]}\n" for k in sorted(values))
    saved = open(progress, "rb").read().decode("utf-8", "replace")
    if saved != wanted:
        sys.exit(f"{progress}:\n{saved}\nnot what {dump} shows:\n{wanted}")


if __name__ == "__main__":
    main()
