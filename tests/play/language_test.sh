#!/usr/bin/env bash
# The game in another language, headless: --language shows a screen's texts
# in it from the language's catalogue; a language the game does not have is
# named in the log and English shown; a language chosen in the grown-ups'
# corner is kept and shown again at the next start. The catalogue is made
# here (a few German words) over a copy of the built media.
#
#   language_test.sh MEMORY_MEADOW_BINARY
set -euo pipefail

binary=$(realpath "${1:?usage: language_test.sh MEMORY_MEADOW_BINARY}")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
built_media=$(dirname "$binary")/media
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  [[ -s game.log ]] && { echo "--- game log ---" >&2; tail -n 30 game.log >&2; }
  exit 1
}

# The built media, each entry linked, with a German catalogue beside them.
mkdir -p media/languages/de
for entry in "$built_media"/*; do
  [[ $(basename "$entry") == languages ]] || ln -s "$entry" media/
done
python3 "$here/make_mo.py" media/languages/de/memory-meadow.mo \
  "How hard?=Wie schwer?" "Language=Sprache" "Music volume=Musik"

# The text of the named object in a state dump.
text_of() {
  python3 - "$1" "$2" <<'PY'
import json, sys
dump = json.load(open(sys.argv[1]))
print(next((t["text"] for t in dump["texts"] if t["name"] == sys.argv[2]), "(none)"))
PY
}

run() {
  "$binary" --headless --media media --seed 7 --start CategoryScene "$@" >>game.log 2>&1 || fail "the game exited with $?"
}

# The title of "How hard?" in German, and the English for a language the game lacks.
run --language de --run 2 --dump-state de.json@1.5
title_object=$(python3 -c "
import json; d = json.load(open('de.json'))
print(next(t['name'] for t in d['texts'] if t['text'] == 'Wie schwer?'))" 2>/dev/null) ||
  fail "no text of the German screen reads 'Wie schwer?'"
run --language xx --run 2 --dump-state xx.json@1.5
[[ $(text_of xx.json "$title_object") == "How hard?" ]] || fail "--language xx does not show the English title"
grep -q 'no language "xx"' game.log || fail "--language xx is not named in the log"

# The grown-ups' corner: through the check (its sum read from the screen of
# the same seed), then one tap on the language, which moves to Deutsch.
run --data-dir data --run 3 --tap Btn_GrownUps@1 --dump-state gate.json@2
sum=$(text_of gate.json Gate_Question | python3 -c "
import re, sys; a, b = map(int, re.findall(r'\d+', sys.stdin.read())); print(f'{a + b:03d}')")
taps=(--tap Btn_GrownUps@1 --tap "Gate_Key${sum:0:1}@2" --tap "Gate_Key${sum:1:1}@2.3" --tap "Gate_Key${sum:2:1}@2.6")
rm -rf data
run --data-dir data --run 6 "${taps[@]}" --dump-state open.json@3.5 --tap Corner_Language@4 --dump-state chosen.json@5.5
[[ $(text_of open.json Corner_Language) == $'Language\nEnglish' ]] ||
  fail "the corner's language choice reads '$(text_of open.json Corner_Language)', not English"
[[ $(text_of chosen.json Corner_Language) == $'Sprache\nDeutsch' ]] ||
  fail "after a tap the language choice reads '$(text_of chosen.json Corner_Language)', not Deutsch in German"
[[ $(text_of chosen.json "$title_object") == "Wie schwer?" ]] || fail "the screen is not shown again in German"
grep -qx 'Language=1' data/progress.txt || fail "the progress file does not keep Language=1"

# The next start, with no --language: German, as chosen.
run --data-dir data --run 2 --dump-state next.json@1.5
[[ $(text_of next.json "$title_object") == "Wie schwer?" ]] || fail "the next start is not in German"
echo "language: ok"
