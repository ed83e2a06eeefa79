#!/usr/bin/env bash
# Every language plays: for each language the game lists, a headless run in
# it plays an Easy level of each of the six picture sets, and every name
# said for a found pair must be that language's own voice, from its folder
# under the media's languages/ (English: the media folder itself). A
# language whose media are missing fails here, naming the language, the set
# and the clip.
#
#   languages_playthrough_test.sh MEMORY_MEADOW_BINARY [MEDIA_FOLDER]
set -euo pipefail

binary=$(realpath "${1:?usage: languages_playthrough_test.sh MEMORY_MEADOW_BINARY [MEDIA_FOLDER]}")
media=$(realpath "${2:-$(dirname "$binary")/media}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$binary" --list-media --media "$media" >listing.json 2>list.log || fail "--list-media failed: $(tail -n 3 list.log)"
mapfile -t codes < <(python3 -c "
import json; print('\n'.join(l['code'] for l in json.load(open('listing.json'))['languages']))")
((${#codes[@]} == 10)) || fail "the game lists ${#codes[@]} languages, not 10"

failures=0
for code in "${codes[@]}"; do
  for category in 0 1 2 3 4 5; do
    dump=$code-$category.json
    "$binary" --headless --media "$media" --language "$code" --seed 3 --start GameScene_Easy --difficulty Easy \
      --category "$category" --autoplay perfect --run 14 --dump-state "$dump@13.5" >"$code-$category.log" 2>&1 ||
      fail "$code, set $category: the game exited with $?"
    python3 - "$dump" "$media" "$code" "$category" <<'PY' || failures=$((failures + 1))
import json, os, sys

dump_file, media, code, category = sys.argv[1:]
dump = json.load(open(dump_file))
manifest = json.load(open(os.path.join(media, "media.json")))
# The calls of animals and birds are sounds, not words: every language
# shares them.
calls = {os.path.normpath(os.path.join(media, manifest["clips"][c]["file"]))
         for c in manifest.get("banks", {}).get("calls", [])}
own = os.path.join(media, "languages", code) + os.sep
names = [a for a in dump["audio_record"]
         if a["source"] == "ObjectAudio" and os.path.normpath(a["file"]) not in calls]
problems = []
if len(names) < 3:
    problems.append(f"{len(names)} names said, not one for each of the 3 pairs")
for a in names:
    path = os.path.normpath(a["file"])
    if code == "en":
        if os.sep + "languages" + os.sep in path:
            problems.append(f"{a['clip']!r} is another language's voice ({path})")
    elif not path.startswith(own):
        problems.append(f"{a['clip']!r} is not this language's voice ({path})")
for p in problems:
    print(f"FAIL: {code}, set {category}: {p}", file=sys.stderr)
sys.exit(1 if problems else 0)
PY
  done
done
((failures == 0)) || fail "$failures of $((${#codes[@]} * 6)) levels were not played in their own language's voices"
echo "languages playthrough: ok (${#codes[@]} languages, 6 sets each)"
