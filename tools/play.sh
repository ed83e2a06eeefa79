#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
# Any arguments are handed to the game itself.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash tools/setup.sh

if ! cmake -S . -B build -G Ninja; then
  echo "play: cmake configure failed in build" >&2
  exit 1
fi
if ! cmake --build build; then
  echo "play: build failed in build" >&2
  exit 1
fi

exec build/memory-meadow "$@"
