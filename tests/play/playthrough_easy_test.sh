#!/usr/bin/env bash
# Easy from a fresh start: letters until a bonus visit, then fruits; the
# next start finds the coins and levels kept.
#   $1: the memory-meadow binary
source "$(dirname "${BASH_SOURCE[0]}")/playthrough_lib.sh"
play_through "${1:?memory-meadow binary}" Easy 6 0 5
