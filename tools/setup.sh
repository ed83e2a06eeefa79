#!/usr/bin/env bash
# Installs the Debian packages Memory Meadow needs to build, test and play.
# Safe to run again and again: when everything is already there it only asks
# dpkg once and returns, so play.sh and test.sh can call it on every run.
#
#   bash tools/setup.sh         what the desktop game needs
#   bash tools/setup.sh --web   that, and what the browser build and its tests need
set -euo pipefail

web=false
if [[ ${1:-} == --web ]]; then
  web=true
fi

# Every Debian package the game needs. Append new needs here.
MEADOW_DEBIAN_PACKAGES=(
  # Build and tests
  build-essential
  cmake
  ninja-build
  pkg-config
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  nlohmann-json3-dev
  # Fuzzing the scene and progress readers with libFuzzer
  clang
  libclang-rt-14-dev
  # Window, images, text and sound
  libsdl2-dev
  libsdl2-image-dev
  libsdl2-ttf-dev
  libsdl2-mixer-dev
  # Fonts with child-friendly letter shapes
  fonts-sil-andika
  fonts-quicksand
  # Playing the real window without a screen
  xvfb
  xdotool
  # Making the media: pictures, voices, sounds and music, and the translations
  gettext
  python3
  python3-fonttools
  librsvg2-bin
  imagemagick
  sox
  vorbis-tools
  festival
  festvox-us-slt-hts
  # The voices of the other languages (see CREDITS.md); pico and RHVoice
  # come from Debian's non-free component, which setup enables
  espeak-ng
  libttspico-utils
  rhvoice
  rhvoice-russian
  rhvoice-brazilian-portuguese
  fluidsynth
  musescore-general-soundfont-small
)

# The browser build: Debian's emscripten, the tools that fetch and unpack the
# SDL libraries' source packages (tools/web/build_libraries.sh), optipng to
# pack the site's larger pictures tighter, and Debian's chromium for the
# browser tests.
MEADOW_WEB_DEBIAN_PACKAGES=(
  emscripten
  dpkg-dev
  optipng
  chromium
)
if [[ $web == true ]]; then
  MEADOW_DEBIAN_PACKAGES+=("${MEADOW_WEB_DEBIAN_PACKAGES[@]}")
fi

# Media packages from npm, pinned, installed once into the repository's own
# cache folder (never committed) that every build folder shares.
MEADOW_NPM_PACKAGES=(
  fluentui-emoji@1.3.0
)
MEADOW_NPM_DIR=.cache/media-npm

# The browser tests' driver, pinned: only the driver, the browser is Debian's.
MEADOW_WEB_NPM_PACKAGES=(
  playwright-core@1.66.1
)
MEADOW_WEB_NPM_DIR=.cache/web-npm

# Prints, one per line, the packages that are not fully installed.
# One dpkg-query call for the whole list keeps the "nothing to do" case fast.
missing_packages() {
  local installed
  # dpkg-query exits non-zero when some package is unknown; that is expected.
  installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${MEADOW_DEBIAN_PACKAGES[@]}" 2>/dev/null \
    | awk '$2 == "install" && $3 == "ok" && $4 == "installed" { sub(/:.*/, "", $1); print $1 }' \
    || true)
  local package
  for package in "${MEADOW_DEBIAN_PACKAGES[@]}"; do
    if ! grep -qxF -- "$package" <<<"$installed"; then
      printf '%s\n' "$package"
    fi
  done
}

# Runs a command as root, through sudo when we are not root already.
as_root() {
  if [[ $EUID -eq 0 ]]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "setup: root is needed to install packages, and sudo is not available; run this script as root" >&2
    exit 1
  fi
}

# Adds contrib and non-free to every Debian source of this system's own
# release that lacks them, in both the one-line and the deb822 formats.
# A source that already has them is left as it is, so running again changes nothing.
enable_debian_components() {
  local suite file edited
  suite=$(. /etc/os-release && printf '%s' "${VERSION_CODENAME:-}")
  [[ -n $suite ]] || return 0
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] || continue
    if grep -Eq "^deb[[:space:]].*[[:space:]]$suite(-[a-z]+)?[[:space:]]+main" "$file"; then
      as_root sed -E -i "/^deb[[:space:]].*[[:space:]]$suite(-[a-z]+)?[[:space:]]+main/{/[[:space:]]non-free([[:space:]]|$)/!s/$/ contrib non-free/}" "$file"
    fi
  done
  edited=$(mktemp)
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    # One stanza at a time: its Components line gains what it lacks when
    # the stanza is for binary packages of this release.
    awk -v suite="$suite" '
      function flush(   i) {
        for (i = 1; i <= n; i++) {
          if (i == components && binary && ours) {
            if (lines[i] !~ /[[:space:]]contrib([[:space:]]|$)/) lines[i] = lines[i] " contrib"
            if (lines[i] !~ /[[:space:]]non-free([[:space:]]|$)/) lines[i] = lines[i] " non-free"
          }
          print lines[i]
        }
        n = 0; components = 0; binary = 0; ours = 0
      }
      /^[[:space:]]*$/ { flush(); print; next }
      {
        lines[++n] = $0
        if ($0 ~ /^Types:/ && $0 ~ /[[:space:]]deb([[:space:]]|$)/) binary = 1
        if ($0 ~ /^Suites:/ && $0 ~ ("[[:space:]]" suite "([[:space:]]|-|$)")) ours = 1
        if ($0 ~ /^Components:/) components = n
      }
      END { flush() }' "$file" >"$edited"
    cmp -s "$file" "$edited" || as_root cp "$edited" "$file"
  done
  rm -f "$edited"
}

install_debian_packages() {
  local -a missing
  mapfile -t missing < <(missing_packages)
  if [[ ${#missing[@]} -eq 0 ]]; then
    echo "setup: all packages present"
    return
  fi

  echo "setup: installing: ${missing[*]}"
  enable_debian_components
  # env carries the variable through sudo, which would otherwise drop it.
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update
  as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"

  mapfile -t missing < <(missing_packages)
  if [[ ${#missing[@]} -ne 0 ]]; then
    echo "setup: still missing after install: ${missing[*]}" >&2
    exit 1
  fi
  echo "setup: all packages present"
}

# True when node_modules of the folder holds that exact version.
npm_package_present() {
  local folder=$1 name=${2%@*} version=${2##*@}
  local manifest="$folder/node_modules/$name/package.json"
  [[ -f $manifest ]] && grep -q "\"version\": *\"$version\"" "$manifest"
}

# install_npm_packages WHAT FOLDER PACKAGE...
install_npm_packages() {
  local what=$1 folder=$2
  shift 2
  local -a missing=()
  local package
  for package in "$@"; do
    npm_package_present "$folder" "$package" || missing+=("$package")
  done
  if [[ ${#missing[@]} -eq 0 ]]; then
    echo "setup: all $what packages present"
    return
  fi
  if ! command -v npm >/dev/null 2>&1; then
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends npm
  fi
  echo "setup: installing $what packages: ${missing[*]}"
  mkdir -p "$folder"
  # No lock file and no package.json: the pins above are the whole record.
  npm install --prefix "$folder" --no-save --no-package-lock --no-audit --no-fund "${missing[@]}"
}

install_debian_packages
cd "$(dirname "${BASH_SOURCE[0]}")/.."
install_npm_packages media "$MEADOW_NPM_DIR" "${MEADOW_NPM_PACKAGES[@]}"
if [[ $web == true ]]; then
  install_npm_packages "browser test" "$MEADOW_WEB_NPM_DIR" "${MEADOW_WEB_NPM_PACKAGES[@]}"
fi
