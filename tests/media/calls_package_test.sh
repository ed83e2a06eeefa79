#!/usr/bin/env bash
# The animal calls come from a Debian package fetched into the media cache:
# once it is there the calls are made without a network; with no package
# and no way to fetch it, the step fails and says so.
#   $1: the media cache of Debian packages (default: the per-user one the build uses)
set -euo pipefail
cache=${1:-${XDG_CACHE_HOME:-$HOME/.cache}/memory-meadow/media-deb}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# An apt-get that cannot reach any archive, first on the PATH.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "E: Failed to fetch: no network" >&2\nexit 100\n' >"$work/bin/apt-get"
chmod +x "$work/bin/apt-get"
offline_path="$work/bin:$PATH"

if [[ ! -d $cache/tuxpaint-stamps-default ]]; then
  echo "FAIL: $cache holds no unpacked tuxpaint-stamps-default; the media step should have put it there" >&2
  exit 1
fi

# Cached: every call is made, offline.
if ! PATH=$offline_path /usr/bin/python3 "$here/tools/media/sounds_calls.py" --out "$work/cached" \
    --cache "$cache" >"$work/cached.log" 2>&1; then
  cat "$work/cached.log" >&2
  echo "FAIL: the calls were not made from the cached package without a network" >&2
  exit 1
fi
calls=$(find "$work/cached/sounds/calls" -name '*.ogg' | wc -l)
if [[ $calls -lt 10 ]]; then
  echo "FAIL: only $calls calls made from the cached package" >&2
  exit 1
fi

# Nothing cached and no network: a failure, with the line that says why.
if PATH=$offline_path /usr/bin/python3 "$here/tools/media/sounds_calls.py" --out "$work/uncached" \
    --cache "$work/empty-cache" >"$work/uncached.log" 2>&1; then
  echo "FAIL: the calls step succeeded without its package" >&2
  exit 1
fi
if ! grep -q "cannot download Debian's tuxpaint-stamps-default for the animal calls (E: Failed to fetch: no network)" \
    "$work/uncached.log"; then
  cat "$work/uncached.log" >&2
  echo "FAIL: the failure does not say that the package could not be downloaded" >&2
  exit 1
fi
if [[ -e $work/uncached/parts/calls.json ]]; then
  echo "FAIL: a calls part was written without the package" >&2
  exit 1
fi
echo "ok: $calls calls made offline from the cache; without the package the step fails and says why"
