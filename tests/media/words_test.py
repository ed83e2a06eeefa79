"""Every language's words name exactly the game's pictures, and no two pictures of a set sound the same.

    python3 tests/media/words_test.py

Reads the real words files (tools/media/words/) against the real pictures
(tools/media/objects.json) and the game's own list of languages, then
shows on small fixtures that each kind of mistake is caught.
"""

from __future__ import annotations

import copy
import json
import re
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(REPO / "tools" / "media"))
import voice_engines  # noqa: E402 - the media tools under test
import voice_words  # noqa: E402


def game_languages() -> list[str]:
    source = (REPO / "src" / "platform" / "app" / "languages.cpp").read_text(encoding="utf-8")
    return re.findall(r'Language\{"([^"]+)"', source)


def real_files() -> list[str]:
    objects = json.loads(voice_words.OBJECTS_FILE.read_text(encoding="utf-8"))
    problems = []
    offered = game_languages()
    if len(offered) < 2:
        problems.append("could not read the game's languages")
    if sorted(offered) != sorted(voice_words.languages()):
        problems.append(f"the game offers {offered}, the words files are {voice_words.languages()}")
    for code in voice_words.languages():
        problems += voice_words.problems(voice_words.load(code), objects, code)
        if code != voice_words.ENGLISH:
            try:
                voice_engines.voice_of(code)
            except RuntimeError as error:
                problems.append(str(error))
    return problems


def fixture_cases() -> list[str]:
    """Each mistake made on a copy of the German words, and whether it is caught."""
    objects = json.loads(voice_words.OBJECTS_FILE.read_text(encoding="utf-8"))
    german = voice_words.load("de")

    def without(section, name):
        def change(words):
            del words[section][name]
        return change

    def set_word(section, name, text):
        def change(words):
            words[section][name] = text
        return change

    def add(section, name):
        def change(words):
            words[section][name] = "Drache"
        return change

    cases = [
        # (what, change, a problem expected, text the problem must hold)
        ("the words as they are", lambda words: None, False, ""),
        ("a missing animal", without("animal", "lion"), True, "lion"),
        ("a missing letter", without("alphabet", "q"), True, "alphabet: no words for q"),
        ("a name that is no picture", add("animal", "dragon"), True, "dragon"),
        ("two birds said alike", set_word("bird", "goose", "Ente"), True, "duck and goose"),
        ("alike but for case and hyphen", set_word("fruits", "pear", "ap-fel"), True, "apple and pear"),
        ("a letter said as another set's word", set_word("alphabet", "q", "Kuh"), False, ""),
        ("a number as digits", set_word("number", "3", "3"), True, "digits"),
        ("empty words", set_word("vegetable", "corn", " "), True, "empty"),
        ("the Latin letters where Cyrillic ones are spoken", lambda words: None, True, "cyrillic"),
    ]
    failures = []
    for what, change, expected, text in cases:
        words = copy.deepcopy(german)
        change(words)
        code = "ru" if "Cyrillic" in what else "de"
        found = voice_words.problems(words, objects, code)
        if not (any(text in line for line in found) if expected else not found):
            failures.append(f"{what}: expected {'a problem' if expected else 'none'}, found {found}")
    return failures


def main() -> int:
    failures = real_files() + fixture_cases()
    for failure in failures:
        print(failure)
    print(f"{'words files check out' if not failures else f'{len(failures)} problems'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
