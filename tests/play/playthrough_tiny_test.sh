#!/usr/bin/env bash
# Tiny, the first board for toddlers, from a fresh start: animals until a
# bonus visit, then numbers; the next start finds the coins and levels kept.
#   $1: the memory-meadow binary
source "$(dirname "${BASH_SOURCE[0]}")/playthrough_lib.sh"
play_through "${1:?memory-meadow binary}" Tiny 4 2 1
