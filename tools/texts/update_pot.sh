#!/usr/bin/env bash
# Gathers every text the game shows into po/memory-meadow.pot and brings each
# language's po/<code>.po up to it: a new text arrives there untranslated, a
# changed one fuzzy, for the translator to fill in.
#
#   bash tools/texts/update_pot.sh                 update the template and every .po
#   bash tools/texts/update_pot.sh --pot-only OUT  write the template to OUT, touch nothing else
#
# The texts come from the C++ code (Tr("...")), the words drawn into the
# interface pictures (_("...") in tools/media), the labels of the scene files
# and tools/texts/unmarked_texts.txt.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

pot=po/memory-meadow.pot
pot_only=false
if [[ ${1:-} == --pot-only ]]; then
  pot_only=true
  pot=${2:?"usage: update_pot.sh --pot-only OUT"}
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mapfile -t code < <(find src -name '*.cpp' -o -name '*.h' | LC_ALL=C sort)
mapfile -t pictures < <(find tools/media -maxdepth 1 -name 'pictures_*.py' | LC_ALL=C sort)

# -k alone drops xgettext's default keywords, so only our own marks count.
xgettext --language=C++ -k -kTr --from-code=UTF-8 --force-po --no-wrap --add-location=file \
  --package-name=memory-meadow --output="$work/new.pot" "${code[@]}"
xgettext --language=Python -k -k_ --from-code=UTF-8 --no-wrap --add-location=file \
  --package-name=memory-meadow --join-existing --output="$work/new.pot" "${pictures[@]}"
python3 tools/texts/scene_texts.py scenes tools/texts/unmarked_texts.txt >"$work/scenes.pot"
xgettext --language=PO --from-code=UTF-8 --no-wrap --add-location=file \
  --package-name=memory-meadow --join-existing --output="$work/new.pot" "$work/scenes.pot"

# Keep the old file, and its date, when nothing but the date would change.
if [[ -f $pot ]] && diff -q <(grep -v '^"POT-Creation-Date:' "$pot") \
                           <(grep -v '^"POT-Creation-Date:' "$work/new.pot") >/dev/null; then
  echo "update_pot: $pot is up to date"
else
  cp "$work/new.pot" "$pot"
  echo "update_pot: wrote $pot"
fi
$pot_only && exit 0

for po in po/*.po; do
  msgmerge --quiet --update --backup=none --no-wrap --add-location=file "$po" "$pot"
  echo "update_pot: merged $po"
done
