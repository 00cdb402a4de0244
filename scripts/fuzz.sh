#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
#   scripts/fuzz.sh [seconds per target, default 60] [target name filter]
# FUZZ_JOBS (default: every core) is the build's job count, FUZZ_PARALLEL (default 1) how many
# targets run at once.
# Seed corpora live in fuzz/corpus/<name>/ when a target has one. Every sanitizer report is
# fatal, so a finding stops its target's run and leaves the input as build/fuzz/finding-<name>-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
filter=${2:-}
jobs=${FUZZ_JOBS:-$(nproc)}
parallel=${FUZZ_PARALLEL:-1}
build=$PWD/build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVANE_FUZZ=ON -DORVANE_TESTS=OFF -DORVANE_BENCH=OFF \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_all

# Runs one target; its summary goes to fuzz-<name>.result so parallel runs print in order.
run_target() {
    local target=$1 name=$2
    local corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
    if (cd "$build" && "$target" -max_total_time="$seconds" -rss_limit_mb=4096 \
        -artifact_prefix="$build/finding-$name-" "corpus/$name" 2>"fuzz-$name.log"); then
        echo "== $name for ${seconds}s: $(tail -1 "$build/fuzz-$name.log")" >"$build/fuzz-$name.result"
    else
        echo "== $name for ${seconds}s: finding, see $build/fuzz-$name.log" >"$build/fuzz-$name.result"
        return 1
    fi
}

shopt -s nullglob
names=()
for target in "$build"/fuzz/fuzz_*; do
    name=$(basename "$target")
    name=${name#fuzz_}
    [ -n "$filter" ] && [[ "$name" != *"$filter"* ]] && continue
    names+=("$name")
    rm -f "$build/fuzz-$name.result"
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do
        wait -n || true
    done
    run_target "$target" "$name" &
done
wait || true
status=0
for name in "${names[@]}"; do
    cat "$build/fuzz-$name.result"
    grep -q ": finding, see" "$build/fuzz-$name.result" && status=1
done
exit $status
