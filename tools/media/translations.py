"""The words drawn into pictures, in each of the game's languages.

Translators keep the words in the repository's po/<code>.po gettext files
(po/memory-meadow.pot lists them; a picture generator marks each with
_("...")). A language's file is compiled by msgfmt into a temporary
catalogue and read with Python's gettext. A missing file or a missing word
is drawn in English, with one warning line naming what was missing.
"""

from __future__ import annotations

import gettext
import subprocess
import tempfile
from pathlib import Path
from typing import Callable

Translate = Callable[[str], str]

PO_DIR = Path(__file__).resolve().parents[2] / "po"
# Every language but English, which the base media folder speaks; the
# codes as the game knows them (gettext spells pt-BR as pt_BR).
LANGUAGES = ["de", "fr", "es", "it", "pt-BR", "pt-PT", "nl", "pl", "ru"]


def english(text: str) -> str:
    return text


def po_file(code: str, po_dir: Path = PO_DIR) -> Path:
    return po_dir / f"{code.replace('-', '_')}.po"


class Translations:
    """One language's words; remembers the English words it had no translation for."""

    def __init__(self, code: str, catalogue: gettext.NullTranslations, quiet: bool = False):
        self.code = code
        self._catalogue = catalogue
        self._quiet = quiet  # its one warning line is already printed
        self.untranslated: list[str] = []

    def __call__(self, text: str) -> str:
        # The compiled catalogue holds only finished translations (msgfmt leaves
        # out empty and fuzzy ones); a word the same in both languages is in it.
        known = getattr(self._catalogue, "_catalog", {})
        if text not in known:
            if text not in self.untranslated:
                self.untranslated.append(text)
            return text
        return self._catalogue.gettext(text)

    def warn(self, tool: str) -> None:
        """One line naming every word drawn in English for want of a translation."""
        if self.untranslated and not self._quiet:
            print(f"{tool}: {self.code}: no translation, drawn in English: "
                  + ", ".join(repr(t) for t in self.untranslated))


def load(code: str, tool: str, po_dir: Path = PO_DIR) -> Translations:
    """The language's words from its po file; English words when it is missing or broken."""
    path = po_file(code, po_dir)
    if not path.is_file():
        print(f"{tool}: {code}: no {path.name}; its words are drawn in English")
        return Translations(code, gettext.NullTranslations(), quiet=True)
    with tempfile.TemporaryDirectory() as folder:
        compiled = Path(folder) / "words.mo"
        result = subprocess.run(["msgfmt", "-o", str(compiled), str(path)], capture_output=True, text=True)
        if result.returncode != 0:
            print(f"{tool}: {code}: {path.name} does not compile ({result.stderr.strip().splitlines()[0]}); "
                  f"its words are drawn in English")
            return Translations(code, gettext.NullTranslations(), quiet=True)
        with compiled.open("rb") as file:
            return Translations(code, gettext.GNUTranslations(file))
