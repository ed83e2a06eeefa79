#!/usr/bin/env bash
# Normal from a fresh start: numbers until a bonus visit, then birds; the
# next start finds the coins and levels kept and Easy chosen again.
#   $1: the memory-meadow binary
source "$(dirname "${BASH_SOURCE[0]}")/playthrough_lib.sh"
play_through "${1:?memory-meadow binary}" Normal 9 1 3
