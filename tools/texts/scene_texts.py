#!/usr/bin/env python3
"""Writes the on-screen texts of the scene files, and the texts listed in
unmarked_texts.txt, as a gettext template on stdout.

A scene's label is translated by its English text. Numbers in a label are
filled in by the game (the level, the coins, the grown-ups' sum), so they are
written as {} here, as the game's code writes them; a label of digits only,
and the game's name, stay as they are in every language.

    scene_texts.py SCENES_DIR [UNMARKED_LIST] > scenes.pot
"""
import json
import re
import sys
from pathlib import Path

UNTRANSLATED = {"Memory Meadow"}
NUMBER = re.compile(r"\d+")


def label_texts(node, found: list[str]) -> None:
    """Every TextLabel text under a scene's node, in the order of the file."""
    if isinstance(node, dict):
        label = node.get("text")
        if isinstance(label, dict) and isinstance(label.get("text"), str):
            found.append(label["text"])
        for value in node.values():
            label_texts(value, found)
    elif isinstance(node, list):
        for value in node:
            label_texts(value, found)


def as_message(text: str) -> str | None:
    """The text a translator sees, or None for a label nobody translates."""
    if not text.strip() or text in UNTRANSLATED or text.strip().isdigit():
        return None
    return NUMBER.sub("{}", text)


def po_string(text: str) -> str:
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t").replace("\n", "\\n")
    return f'"{escaped}"'


def unmarked_texts(path: Path) -> list[tuple[str, str]]:
    """The listed texts: one a line, \\n for a line break, # for a comment."""
    texts = []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        if line.strip() and not line.startswith("#"):
            texts.append((f"{path.name}:{number}", line.replace("\\n", "\n")))
    return texts


def main() -> None:
    if len(sys.argv) not in (2, 3):
        raise SystemExit(__doc__)
    scenes = Path(sys.argv[1])
    places: dict[str, list[str]] = {}
    for scene in sorted(scenes.rglob("*.json")):
        try:
            document = json.loads(scene.read_text(encoding="utf-8"))
        except (OSError, ValueError) as error:
            raise SystemExit(f"scene_texts: cannot read {scene}: {error}")
        found: list[str] = []
        label_texts(document, found)
        for text in found:
            message = as_message(text)
            if message is not None:
                places.setdefault(message, []).append(f"scenes/{scene.relative_to(scenes).as_posix()}")
    if len(sys.argv) == 3:
        for place, text in unmarked_texts(Path(sys.argv[2])):
            places.setdefault(text, []).append(f"tools/texts/{place}")

    out = ['msgid ""', 'msgstr ""', po_string("Content-Type: text/plain; charset=UTF-8\n"), ""]
    for message, where in places.items():
        out.append("#: " + " ".join(dict.fromkeys(where)))
        out.append("msgid " + po_string(message))
        out.append('msgstr ""')
        out.append("")
    sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    main()
