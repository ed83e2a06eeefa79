#!/usr/bin/env bash
# The texts' checks catch each fault a translator or a programmer can make:
# every case here spoils a copy of the real files in one way, and the check
# must refuse it, saying why. An unspoilt copy must pass first, so each
# refusal is the fault's doing.
#
#   faults_test.sh REPOSITORY FONT_DIR [PYTHON]
set -uo pipefail
repo=${1:?"usage: faults_test.sh REPOSITORY FONT_DIR"}
fonts=${2:?"usage: faults_test.sh REPOSITORY FONT_DIR"}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
python=${3:-python3}  # one with fontTools: the build passes Debian's
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME pass|fail WORDS COMMAND...: the command passes, or fails saying WORDS.
expect() {
  local name=$1 outcome=$2 words=$3
  shift 3
  local out status
  out=$("$@" 2>&1)
  status=$?
  if [[ $outcome == pass && $status -eq 0 ]] || { [[ $outcome == fail && $status -ne 0 ]] && grep -qF -- "$words" <<<"$out"; }; then
    echo "faults: $name: ${outcome}ed as it should"
  else
    echo "faults: $name: should $outcome${words:+ saying \"$words\"}, but said (status $status):"
    echo "$out"
    failures=$((failures + 1))
  fi
}

# A German catalogue spoilt by a sed script.
spoilt_po() {
  local name=$1 script=$2
  mkdir -p "$work/po-$name"
  cp "$repo/po/memory-meadow.pot" "$work/po-$name/"
  sed "$script" "$repo/po/de.po" >"$work/po-$name/de.po"
  echo "$work/po-$name"
}

check_po() {
  local name=$1 outcome=$2 words=$3 script=$4
  expect "catalogue: $name" "$outcome" "$words" "$python" "$here/catalogues_test.py" "$(spoilt_po "$name" "$script")" "$fonts"
}

check_po "unspoilt" pass "" ""
check_po "a fuzzy entry" fail "'Music' is fuzzy" '/^msgid "Music"$/i #, fuzzy'
check_po "an untranslated entry" fail "'Music' is not translated" '/^msgid "Music"$/{n;s/.*/msgstr ""/}'
check_po "an entry left out" fail "msgcmp" '/^msgid "Music"$/,/^$/d'
check_po "a placeholder lost" fail "'Level {}' has 1 {} but its translation 'Level' has 0" \
  '/^msgid "Level {}"$/{n;s/.*/msgstr "Level"/}'
check_po "a letter no font has" fail "has no letter for '音' (U+97F3)" '/^msgid "Music"$/{n;s/.*/msgstr "Musik 音"/}'
check_po "a text the game no longer shows" fail "'Gone' is not in the template" '$a\
\
msgid "Gone"\
msgstr "Weg"'
check_po "the wrong language in the header" fail "names the language 'fr'" 's/^"Language: de\\n"$/"Language: fr\\n"/'
check_po "a header without plural forms" fail "no Plural-Forms" '/^"Plural-Forms:/d'

# A copy of what the template is gathered from, with one change.
changed_sources() {
  local name=$1 copy=$work/src-$1
  mkdir -p "$copy/tools/media" "$copy/po"
  cp -r "$repo/src" "$repo/scenes" "$copy/"
  cp -r "$repo/tools/texts" "$copy/tools/"
  cp "$repo"/tools/media/pictures_*.py "$copy/tools/media/"
  cp "$repo/po/memory-meadow.pot" "$copy/po/"
  echo "$copy"
}

check_template() {
  local name=$1 outcome=$2 words=$3 change=$4
  local copy
  copy=$(changed_sources "${name// /_}")
  (cd "$copy" && eval "$change")
  expect "template: $name" "$outcome" "$words" "$python" "$here/template_test.py" "$copy"
}

check_template "unchanged" pass "" "true"
check_template "a new text in the code" fail "'A new text of {}' is shown by the game" \
  "printf '%s\n' 'const char* Shown() { return Tr(\"A new text of {}\"); }' >src/new_text.cpp"
check_template "a new label in a scene" fail "'A new label {}' is shown by the game" \
  "printf '%s\n' '{\"objects\": [{\"name\": \"Label\", \"text\": {\"text\": \"A new label 7\"}}]}' >scenes/NewScene.json"
check_template "a new word in a picture" fail "'A new picture word' is shown by the game" \
  "printf '%s\n' 'WORD = _(\"A new picture word\")' >>tools/media/pictures_interface.py"
check_template "a text gone from the game" fail "'Hello!' is in po/memory-meadow.pot but the game no longer shows it" \
  "sed -i 's/for_translators::Tr(\"Hello!\")/\"Hello!\"/' src/platform/host/already_open_screen.h"

if ((failures)); then
  echo "faults: $failures of the checks above let a fault through or refused a good file"
  exit 1
fi
echo "faults: every fault was caught"
