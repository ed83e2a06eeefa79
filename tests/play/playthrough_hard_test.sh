#!/usr/bin/env bash
# Hard from a fresh start: animals until a bonus visit, then vegetables; the
# next start finds the coins and levels kept and Easy chosen again.
#   $1: the memory-meadow binary
source "$(dirname "${BASH_SOURCE[0]}")/playthrough_lib.sh"
play_through "${1:?memory-meadow binary}" Hard 17 2 4
