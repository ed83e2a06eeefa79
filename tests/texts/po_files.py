"""Reads gettext .po and .pot files, enough for the texts' tests: each
entry's msgid, msgstr, flags and whether it is obsolete."""
import ast
from dataclasses import dataclass, field
from pathlib import Path


@dataclass
class Entry:
    msgid: str = ""
    msgstr: str = ""
    flags: set[str] = field(default_factory=set)
    obsolete: bool = False
    plural: bool = False

    @property
    def is_header(self) -> bool:
        return self.msgid == "" and not self.obsolete


def unquote(text: str) -> str:
    # A PO string is a C string; Python's literal reader reads the escapes
    # PO files use (\n, \t, \", \\) the same way.
    return ast.literal_eval(text.strip())


def read_po(path: Path) -> list[Entry]:
    """Every entry of the file, the header first. Contexts and plural forms
    are read past (the game uses neither): an entry keeps its msgid and first
    msgstr."""
    entries: list[Entry] = []
    entry, target = Entry(), None

    def finish() -> None:
        nonlocal entry, target
        if target is not None:
            entries.append(entry)
        entry, target = Entry(), None

    for raw in path.read_text(encoding="utf-8").splitlines():
        line = raw.strip()
        if line.startswith("#~"):
            entry.obsolete = True
            line = line[2:].strip()
        if not line:
            finish()
        elif line.startswith("#,"):
            entry.flags |= {flag.strip() for flag in line[2:].split(",")}
        elif line.startswith("#"):
            continue
        elif line.startswith('"'):
            if target is None:
                raise ValueError(f"{path}: a string outside an entry: {raw}")
            if target in ("msgid", "msgstr"):
                setattr(entry, target, getattr(entry, target) + unquote(line))
        else:
            keyword, _, rest = line.partition(" ")
            if keyword in ("msgid", "msgctxt") and target not in (None, "msgctxt"):
                finish()  # an entry without a blank line before it
            if keyword == "msgid_plural":
                entry.plural = True
            if keyword == "msgstr[0]":
                keyword = "msgstr"
            if keyword not in ("msgid", "msgstr", "msgctxt", "msgid_plural") and not keyword.startswith("msgstr["):
                raise ValueError(f"{path}: an unknown line: {raw}")
            target = keyword
            if keyword in ("msgid", "msgstr"):
                setattr(entry, keyword, unquote(rest))
    finish()
    return entries


def header_fields(entries: list[Entry]) -> dict[str, str]:
    for entry in entries:
        if entry.is_header:
            pairs = (line.partition(":") for line in entry.msgstr.splitlines() if ":" in line)
            return {key.strip(): value.strip() for key, _, value in pairs}
    return {}


def messages(entries: list[Entry]) -> list[Entry]:
    """The live entries, without the header."""
    return [entry for entry in entries if not entry.is_header and not entry.obsolete]
