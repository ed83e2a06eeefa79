#!/usr/bin/env python3
"""Checks every language's texts against the template:

- each text of the template is translated, none is fuzzy (msgcmp), and the
  .po holds no text the game no longer shows;
- each translation has as many {} as its English, since the game fills them
  in order and refuses a translation that differs;
- each letter of each translation is in every font the game draws with, so
  no word shows a blank box;
- the header names the file's language, UTF-8 and its plural forms, and
  msgfmt --check accepts the file;
- with a media folder given, each language's compiled catalogue is there.

    catalogues_test.py PO_DIR FONT_DIR [MEDIA_DIR]
"""
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from po_files import header_fields, messages, read_po  # noqa: E402

try:
    from fontTools.ttLib import TTFont
except ImportError:
    raise SystemExit("texts: fontTools is missing (Debian package python3-fonttools, for Debian's python3)") from None

TEMPLATE = "memory-meadow.pot"


def tool_problems(po: Path, template: Path) -> list[str]:
    problems = []
    compare = subprocess.run(["msgcmp", str(po), str(template)], capture_output=True, text=True)
    if compare.returncode != 0:
        problems.append("msgcmp: the template's texts are not all translated:\n" + compare.stderr.strip())
    check = subprocess.run(["msgfmt", "--check", "--output-file=/dev/null", str(po)], capture_output=True, text=True)
    if check.returncode != 0:
        problems.append("msgfmt --check refuses it:\n" + check.stderr.strip())
    return problems


def entry_problems(po: Path, template_ids: set[str], fonts: dict[str, set[int]]) -> list[str]:
    problems = []
    entries = read_po(po)
    header = header_fields(entries)
    language = po.stem
    if header.get("Language") != language:
        problems.append(f"its header names the language {header.get('Language')!r}, not {language!r}")
    if "charset=UTF-8" not in header.get("Content-Type", ""):
        problems.append("its header does not say charset=UTF-8")
    if "nplurals=" not in header.get("Plural-Forms", ""):
        problems.append("its header has no Plural-Forms")
    for entry in messages(entries):
        shown = repr(entry.msgid)
        if entry.msgid not in template_ids:
            problems.append(f"{shown} is not in the template: the game no longer shows it")
        if not entry.msgstr:
            problems.append(f"{shown} is not translated")
        if "fuzzy" in entry.flags:
            problems.append(f"{shown} is fuzzy: its translation was made for an older English text")
        if entry.msgstr.count("{}") != entry.msgid.count("{}"):
            problems.append(f"{shown} has {entry.msgid.count('{}')} {{}} but its translation "
                            f"{entry.msgstr!r} has {entry.msgstr.count('{}')}")
        for name, cmap in fonts.items():
            missing = sorted({c for c in entry.msgstr if c != "\n" and ord(c) not in cmap})
            if missing:
                letters = " ".join(f"{c!r} (U+{ord(c):04X})" for c in missing)
                problems.append(f"{shown}: {name} has no letter for {letters} in {entry.msgstr!r}")
    return problems


def main() -> int:
    if len(sys.argv) not in (3, 4):
        raise SystemExit(__doc__)
    po_dir, font_dir = Path(sys.argv[1]), Path(sys.argv[2])
    media = Path(sys.argv[3]) if len(sys.argv) == 4 else None
    template = po_dir / TEMPLATE
    template_ids = {entry.msgid for entry in messages(read_po(template))}
    fonts = {path.name: set(TTFont(path).getBestCmap()) for path in sorted(font_dir.glob("*.ttf"))}
    languages = sorted(po_dir.glob("*.po"))
    failures = 0
    if not fonts:
        print(f"texts: no font in {font_dir}")
        failures += 1
    if not languages:
        print(f"texts: no language in {po_dir}")
        failures += 1
    for po in languages:
        problems = tool_problems(po, template) + entry_problems(po, template_ids, fonts)
        if media is not None:
            compiled = media / "languages" / po.stem.replace("_", "-") / "memory-meadow.mo"
            if not compiled.is_file():
                problems.append(f"its compiled texts are not at {compiled}")
        for problem in problems:
            print(f"texts: {po.name}: {problem}")
        failures += len(problems)
        if not problems:
            print(f"texts: {po.name}: {len(template_ids)} texts, all translated")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
