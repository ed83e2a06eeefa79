"""The words each language speaks: tools/media/words/<code>.json, checked against the game's pictures.

A words file has one section per set of pictures, named as the set's
folder in the clip ids (alphabet or cyrillic, number, animal, bird,
vegetable, fruits), mapping each picture's name to the words its voice is
given, and an `interface` section for the other spoken clips. Russian
children learn the Cyrillic letters, so Russian has those in place of the
Latin alphabet.
"""

from __future__ import annotations

import json
import re
import unicodedata
from pathlib import Path

HERE = Path(__file__).resolve().parent
WORDS_FOLDER = HERE / "words"
OBJECTS_FILE = HERE / "objects.json"
ENGLISH = "en"
NOUN_SETS = ("animal", "bird", "vegetable", "fruits")
# The spoken clips that are not pictures' names, by their name in the manifest.
INTERFACE_CLIPS = ("surprise_voice",)
CYRILLIC_LANGUAGES = ("ru",)


def letter_set(code: str) -> str:
    return "cyrillic" if code in CYRILLIC_LANGUAGES else "alphabet"


def picture_names(objects: dict, code: str) -> dict[str, list[str]]:
    """Every set a language speaks, with its pictures' names in catalogue order."""
    letters = letter_set(code)
    names = {letters: ([name for name, _ in objects["cyrillic"]["letters"]] if letters == "cyrillic"
                       else list(objects["alphabet"]["letters"])),
             "number": [entry["name"] for entry in objects["number"]]}
    for category in NOUN_SETS:
        names[category] = [entry["name"].lower() for entry in objects[category]]
    return names


def languages() -> list[str]:
    """The codes of every language with a words file, English first."""
    codes = sorted(path.stem for path in WORDS_FOLDER.glob("*.json"))
    return sorted(codes, key=lambda code: code != ENGLISH)


def load(code: str, folder: Path = WORDS_FOLDER) -> dict:
    path = folder / f"{code}.json"
    try:
        words = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, ValueError) as error:
        raise RuntimeError(f"cannot read the words of {code!r} ({path.name}): {error}") from error
    if not isinstance(words, dict):
        raise RuntimeError(f"{path.name}: expected an object of sets")
    return words


def heard_as(text: str) -> str:
    """What a listener tells apart: the words without case, accents' absence, spaces, hyphens or punctuation."""
    text = unicodedata.normalize("NFC", text).casefold()
    return re.sub(r"[\s\-‐.,!?¡¿'’]+", "", text)


def problems(words: dict, objects: dict, code: str) -> list[str]:
    """What is wrong with one language's words: missing or extra names, empty words, two pictures said alike."""
    found = []
    expected = picture_names(objects, code)
    for section in expected.keys() | {k for k in words if not k.startswith("_") and k != "interface"}:
        have, want = words.get(section), expected.get(section)
        if want is None:
            found.append(f"{code}: {section!r} is not a set this language speaks")
            continue
        if not isinstance(have, dict):
            found.append(f"{code}: the set {section!r} is missing")
            continue
        missing = [name for name in want if name not in have]
        extra = [name for name in have if name not in want]
        if missing:
            found.append(f"{code}: {section}: no words for {', '.join(missing)}")
        if extra:
            found.append(f"{code}: {section}: {', '.join(extra)} is no picture of the set")
        said_by: dict[str, str] = {}
        for name, text in have.items():
            if not isinstance(text, str) or not text.strip():
                found.append(f"{code}: {section}/{name}: the words are empty")
                continue
            if re.search(r"\d", re.sub(r"\[\[.*?\]\]", "", text)):
                found.append(f"{code}: {section}/{name}: say numbers as words, not digits ({text!r})")
            same = said_by.setdefault(heard_as(text), name)
            if same != name:
                found.append(f"{code}: {section}: {same} and {name} are both said {text!r}")
    interface = words.get("interface")
    if not isinstance(interface, dict):
        found.append(f"{code}: the set 'interface' is missing")
    else:
        found += [f"{code}: interface: no words for {name}" for name in INTERFACE_CLIPS
                  if not isinstance(interface.get(name), str) or not interface[name].strip()]
    return found


def spoken_sets(words: dict, objects: dict, code: str) -> list[tuple[str, str, str]]:
    """(set, picture name, words) for every picture, in catalogue order; the words must have been checked."""
    return [(section, name, words[section][name])
            for section, names in picture_names(objects, code).items() for name in names]


def checked(code: str) -> dict:
    """The language's words, or a RuntimeError saying everything that is wrong with them."""
    objects = json.loads(OBJECTS_FILE.read_text(encoding="utf-8"))
    words = load(code)
    wrong = problems(words, objects, code)
    if wrong:
        raise RuntimeError("the words files need mending:\n  " + "\n  ".join(wrong))
    return words
