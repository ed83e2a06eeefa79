#!/usr/bin/env bash
# Builds Memory Meadow for the browser into build-web/: the page, the
# program (.js and .wasm), the media in parts, the icons, the manifest and
# the service worker. Installs what is missing first (tools/setup.sh --web)
# and builds the SDL libraries for WebAssembly once (tools/web/build_libraries.sh).
#
#   bash tools/web.sh                  build
#   bash tools/web.sh --serve [PORT]   build, then serve build-web/ on 127.0.0.1
#
#   MEMORY_MEADOW_WEB_BUILD_DIR   the CMake build folder (default: build-wasm)
#   MEMORY_MEADOW_WEB_SITE        where the site goes (default: build-web)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

serve=false
port=8017
if [[ ${1:-} == --serve ]]; then
  serve=true
  port=${2:-$port}
elif [[ -n ${1:-} ]]; then
  echo "usage: bash tools/web.sh [--serve [PORT]]" >&2
  exit 2
fi

build_dir=${MEMORY_MEADOW_WEB_BUILD_DIR:-build-wasm}
site=${MEMORY_MEADOW_WEB_SITE:-build-web}
site=$(realpath -m "$site")

bash tools/setup.sh --web
prefix=$(bash tools/web/build_libraries.sh | tail -n 1)

# emcc's optimiser needs Debian's node modules (see build_libraries.sh).
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

echo "web: configuring $build_dir"
emcmake cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" \
  -DMEMORY_MEADOW_WEB_SITE="$site" -DMEMORY_MEADOW_WERROR="$([[ ${CI:-} == true ]] && echo ON || echo OFF)" >/dev/null

echo "web: building $build_dir"
cmake --build "$build_dir"
echo "web: the game is in $site"

if [[ $serve == true ]]; then
  echo "web: serving $site at http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi
