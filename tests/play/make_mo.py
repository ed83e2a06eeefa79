"""Writes a compiled gettext catalogue from msgid=msgstr pairs, for tests
that need a language's texts before its translations exist.

    python3 make_mo.py OUT.mo "How hard?=Wie schwer?" "Language=Sprache" ...
"""
import struct
import sys


def mo_bytes(pairs):
    pairs = sorted(pairs)
    ids = b"".join(k.encode() + b"\0" for k, _ in pairs)
    strs = b"".join(v.encode() + b"\0" for _, v in pairs)
    count = len(pairs)
    originals = 28
    translations = originals + 8 * count
    strings = translations + 8 * count
    table, at = [], strings
    for k, _ in pairs:
        table += [len(k.encode()), at]
        at += len(k.encode()) + 1
    for _, v in pairs:
        table += [len(v.encode()), at]
        at += len(v.encode()) + 1
    header = struct.pack("<7I", 0x950412DE, 0, count, originals, translations, 0, 0)
    return header + struct.pack(f"<{len(table)}I", *table) + ids + strs


def main():
    out, *entries = sys.argv[1:]
    pairs = [tuple(e.split("=", 1)) for e in entries]
    with open(out, "wb") as f:
        f.write(mo_bytes(pairs))


if __name__ == "__main__":
    main()
