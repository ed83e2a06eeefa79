#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. The last lines are
# ctest's summary, and the exit status is non-zero when anything failed.
#
#   MEMORY_MEADOW_BUILD_DIR    build folder, relative to the repository root (default: build)
#   MEMORY_MEADOW_CMAKE_FLAGS  extra cmake flags, separated by spaces
#   CI=true                    warnings become errors
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

build_dir=${MEMORY_MEADOW_BUILD_DIR:-build}
read -r -a extra_flags <<<"${MEMORY_MEADOW_CMAKE_FLAGS:-}"

# Stated on every run so that a folder once configured by CI does not keep
# -Werror for later local runs; the extra flags come after and can override it.
werror=OFF
if [[ ${CI:-} == true ]]; then
  werror=ON
fi

bash tools/setup.sh

echo "test: configuring $build_dir"
if ! cmake -S . -B "$build_dir" -G Ninja -DMEMORY_MEADOW_WERROR="$werror" "${extra_flags[@]}"; then
  echo "test: cmake configure failed in $build_dir" >&2
  exit 1
fi

echo "test: building $build_dir"
if ! cmake --build "$build_dir"; then
  echo "test: build failed in $build_dir" >&2
  exit 1
fi

# Tests never need a screen or a sound card.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

echo "test: running tests in $build_dir"
# A build that finds no test at all is a broken build, not a green one.
exec ctest --test-dir "$build_dir" --output-on-failure --no-tests=error -j "$(nproc)"
