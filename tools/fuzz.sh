#!/usr/bin/env bash
# Fuzzes the readers of outside bytes, the scene-file loader, the progress
# store, the first look at a family photo and a language's catalogue of texts, with libFuzzer: builds the targets with clang in build-fuzz,
# then runs them side by side for SECONDS of wall time each (default 60), each
# over a temporary copy of its seed corpus under tests/fuzz/corpus/, so the
# committed corpus is never rewritten. The exit status is non-zero when a
# target fails to build, crashes, leaks, hangs or breaks one of its checks;
# the input that did it is kept in build-fuzz/fuzz-artifacts/<target>/.
#
#   bash tools/fuzz.sh            one minute
#   bash tools/fuzz.sh 3600       an hour, for a longer hunt
#   CI=true                       warnings become errors, as in tools/test.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
exec </dev/null

seconds=${1:-60}
if [[ ! $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz: usage: bash tools/fuzz.sh [SECONDS]  (a whole number of seconds, default 60)" >&2
  exit 2
fi

build_dir=build-fuzz
artifacts_dir=$build_dir/fuzz-artifacts
# One input taking this long counts as a hang; the slowest seed takes
# milliseconds, even under the sanitizers.
hang_seconds=10

# Each target's program, largest input and extra flags; its seeds are in
# tests/fuzz/corpus/<name>/. Scene files are a few KiB; progress files are
# read up to 64 KiB, so the store's inputs reach just past that limit.
targets=(scene store photo catalogue)
declare -A binary=([scene]=meadow-fuzz-scene [store]=meadow-fuzz-store [photo]=meadow-fuzz-photo
  [catalogue]=meadow-fuzz-catalogue)
declare -A max_len=([scene]=32768 [store]=66560 [photo]=4096 [catalogue]=8192)
declare -A extra=([scene]="-dict=tests/fuzz/scene.dict" [store]="" [photo]="" [catalogue]="")

bash tools/setup.sh

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz: clang++ is not installed; tools/setup.sh installs it (clang, libclang-rt-14-dev)" >&2
  exit 1
fi

werror=OFF
if [[ ${CI:-} == true ]]; then
  werror=ON
fi

echo "fuzz: configuring $build_dir"
# Quick when the folder is configured already: cmake only checks its cache.
if ! cmake -S . -B "$build_dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMEMORY_MEADOW_FUZZ=ON -DMEMORY_MEADOW_TESTS=OFF -DMEMORY_MEADOW_BENCH=OFF \
  -DMEMORY_MEADOW_WERROR="$werror"; then
  echo "fuzz: cmake configure failed in $build_dir" >&2
  exit 1
fi

binaries=()
for name in "${targets[@]}"; do binaries+=("${binary[$name]}"); done
echo "fuzz: building ${binaries[*]}"
if ! cmake --build "$build_dir" --target "${binaries[@]}"; then
  echo "fuzz: the fuzz targets failed to build in $build_dir" >&2
  exit 1
fi

# Shared memory when there is some: every input is written to a file, and
# each of the store's saves syncs one.
scratch=${TMPDIR:-/tmp}
if [[ -d /dev/shm && -w /dev/shm ]]; then
  scratch=/dev/shm
fi
work=$(mktemp -d "$scratch/meadow-fuzz.XXXXXX")
declare -A pid=()
cleanup() {
  local name
  for name in "${!pid[@]}"; do
    kill "${pid[$name]}" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "fuzz: running ${targets[*]} side by side for $seconds s each"
for name in "${targets[@]}"; do
  mkdir -p "$work/$name/corpus" "$work/$name/tmp"
  cp tests/fuzz/corpus/"$name"/* "$work/$name/corpus/"
  rm -rf "${artifacts_dir:?}/$name"
  mkdir -p "$artifacts_dir/$name"
  read -r -a flags <<<"${extra[$name]}"
  # The targets' scratch files go into the work folder, which is removed
  # however the run ends. The outer timeout only guards against a fuzzer
  # that stops answering; libFuzzer itself stops after max_total_time.
  TMPDIR="$work/$name/tmp" timeout --kill-after=30 $((seconds + 300)) \
    "$build_dir/${binary[$name]}" \
    -max_total_time="$seconds" -timeout="$hang_seconds" -max_len="${max_len[$name]}" \
    -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts_dir/$name/" "${flags[@]}" \
    "$work/$name/corpus" >"$work/$name/log" 2>&1 &
  pid[$name]=$!
done

failed=0
declare -A status=()
for name in "${targets[@]}"; do
  if wait "${pid[$name]}"; then status[$name]=0; else status[$name]=$?; fi
  unset "pid[$name]"
done

# The value of "stat::<key>: N" in a log's final stats.
final_stat() { sed -n "s/^stat::$2: *//p" "$1" | tail -n 1; }

echo
echo "fuzz: summary ($seconds s each)"
printf '  %-6s %-8s %12s %10s %8s %10s\n' target result runs exec/s cov corpus
for name in "${targets[@]}"; do
  log=$work/$name/log
  runs=$(final_stat "$log" number_of_executed_units)
  speed=$(final_stat "$log" average_exec_per_sec)
  cov=$({ grep -o 'cov: [0-9]*' "$log" || true; } | tail -n 1 | cut -d' ' -f2)
  units=$(find "$work/$name/corpus" -type f | wc -l)
  result=ok
  if [[ ${status[$name]} -ne 0 ]]; then
    failed=1
    if [[ ${status[$name]} -eq 124 || ${status[$name]} -eq 137 ]]; then result=STUCK
    elif grep -q 'ERROR: libFuzzer: timeout' "$log"; then result=HANG
    elif grep -q 'ERROR: LeakSanitizer' "$log"; then result=LEAK
    elif grep -q 'ERROR: libFuzzer: out-of-memory' "$log"; then result=OOM
    else result=CRASH
    fi
  fi
  printf '  %-6s %-8s %12s %10s %8s %10s\n' "$name" "$result" "${runs:--}" "${speed:--}" "${cov:--}" "$units"
done

for name in "${targets[@]}"; do
  [[ ${status[$name]} -eq 0 ]] && continue
  cp "$work/$name/log" "$artifacts_dir/$name/fuzz.log"
  echo
  echo "fuzz: $name failed (exit status ${status[$name]}); the end of its log:"
  grep -v '^#[0-9]' "$work/$name/log" | tail -n 40 | sed 's/^/  | /'
  echo "fuzz: $name: whole log in $PWD/$artifacts_dir/$name/fuzz.log; input(s) saved:"
  find "$PWD/$artifacts_dir/$name" -type f ! -name fuzz.log -printf '  %p\n'
  echo "fuzz: replay with: $build_dir/${binary[$name]} <input>"
done

if [[ $failed -ne 0 ]]; then
  echo "fuzz: FAILED" >&2
  exit 1
fi
echo "fuzz: all targets clean"
