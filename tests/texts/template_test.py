#!/usr/bin/env python3
"""Checks that po/memory-meadow.pot holds exactly the texts the game shows:
gathers them afresh from the sources with tools/texts/update_pot.sh and
compares. A text added to the code, a scene or a picture without updating
the template (and so without a translation) fails here.

    template_test.py REPOSITORY
"""
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from po_files import messages, read_po  # noqa: E402


def main() -> int:
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    repository = Path(sys.argv[1])
    committed = repository / "po" / "memory-meadow.pot"
    with tempfile.TemporaryDirectory() as work:
        fresh = Path(work) / "fresh.pot"
        gather = subprocess.run(["bash", str(repository / "tools/texts/update_pot.sh"), "--pot-only", str(fresh)],
                                capture_output=True, text=True)
        if gather.returncode != 0:
            print("texts: update_pot.sh failed:\n" + gather.stdout + gather.stderr)
            return 1
        now = {entry.msgid for entry in messages(read_po(fresh))}
    kept = {entry.msgid for entry in messages(read_po(committed))}
    for text in sorted(now - kept):
        print(f"texts: {text!r} is shown by the game but not in po/memory-meadow.pot")
    for text in sorted(kept - now):
        print(f"texts: {text!r} is in po/memory-meadow.pot but the game no longer shows it")
    if now != kept:
        print("texts: run bash tools/texts/update_pot.sh, then translate what it marks in po/*.po")
        return 1
    print(f"texts: the template holds the game's {len(now)} texts")
    return 0


if __name__ == "__main__":
    sys.exit(main())
