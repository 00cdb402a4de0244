#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
#   scripts/fuzz.sh [seconds per target, default 60] [target name filter]
# Seed corpora live in fuzz/corpus/<name>/ when a target has one.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
filter=${2:-}
build=$PWD/build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVANE_FUZZ=ON -DORVANE_TESTS=OFF -DORVANE_BENCH=OFF \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" >/dev/null
cmake --build "$build" -j "$(nproc)"
shopt -s nullglob
status=0
for target in "$build"/fuzz/fuzz_*; do
    name=$(basename "$target")
    name=${name#fuzz_}
    [ -n "$filter" ] && [[ "$name" != *"$filter"* ]] && continue
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
    [ -d "fuzz/corpus/$name" ] && cp -r "fuzz/corpus/$name/." "$corpus/"
    echo "== $name for ${seconds}s"
    if ! (cd "$build" && "$target" -max_total_time="$seconds" -rss_limit_mb=4096 "corpus/$name" 2>"fuzz-$name.log"); then
        echo "   finding: see $build/fuzz-$name.log"
        status=1
    else
        tail -1 "$build/fuzz-$name.log"
    fi
done
exit $status
