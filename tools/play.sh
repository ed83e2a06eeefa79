#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
# Any arguments are handed to the game itself.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash tools/setup.sh
cmake -S . -B build -G Ninja
cmake --build build
exec build/memory-meadow "$@"
