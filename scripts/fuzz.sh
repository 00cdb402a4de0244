#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
#   scripts/fuzz.sh [seconds per target, default 60] [target name filter]
# FUZZ_JOBS (default: every core) is the build's job count, FUZZ_PARALLEL (default 1) how many
# targets run at once.
# Seed corpora live in fuzz/corpus/<name>/; the save-file targets' seeds are made here from a game
# the galaxy tool plays and saves (`make_save_seeds`), which is also the game those targets damage.
# Every sanitizer report is fatal, so a finding stops its target's run and leaves the input as
# build/fuzz/finding-<name>-*.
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
cmake --build "$build" -j "$jobs" --target fuzz_all galaxy

# The galaxy tool plays a small galaxy for 20 turns and saves it: the base game of the save-file
# targets (ORVANE_FUZZ_SAVE), and the files their seeds damage.
game=$build/seed-game
rm -rf "$game"
mkdir -p "$game"
cp -r data/rules "$game/Data"
cp data/strings/English.str "$game/Data/"
"$build/tools/galaxy" new --size 4 --seed 7 --turns 20 --save Seed --game "$game" >/dev/null
export ORVANE_FUZZ_SAVE=$game/Data/SaveGames/Seed

# One input: its bytes in octal escapes, written to FOLDER/NAME.
seed() { mkdir -p "$1" && printf "$3" >"$1/$2"; }

# Every file of the tool's save, damaged four ways at a few places; the first byte chooses the
# file in name order, as the targets list the base game (galaxy_fuzz.h, fuzz/<target>.cpp).
make_save_seeds() {
    local corpus=$build/corpus
    local i=0 file
    # The second byte names the current save version (22), and with its top bit the save again.
    while read -r file; do
        local at=$(printf '\\%03o' "$i")
        seed "$corpus/galaxy_files" "$file-over" "$at\\025\\000\\100\\000\\000\\377\\377\\377\\377"
        seed "$corpus/galaxy_files" "$file-cut" "$at\\025\\002\\000\\002\\000"
        seed "$corpus/galaxy_files" "$file-insert" "$at\\225\\003\\020\\000\\000\\000\\000\\001\\000"
        seed "$corpus/galaxy_files" "$file-empty" "$at\\025\\001\\000\\000\\000"
        i=$((i + 1))
    done < <(LC_ALL=C ls "$ORVANE_FUZZ_SAVE")
    # civilization_files: its seven files of civilization 1 in the order of the target's list.
    i=0
    for file in Player TradeGoods Events Leases Tributes TradeRoutes Techs; do
        local at=$(printf '\\%03o' "$i")
        seed "$corpus/civilization_files" "$file-over" "$at\\025\\000\\040\\000\\000\\377\\377\\377\\377"
        seed "$corpus/civilization_files" "$file-cut" "$at\\025\\002\\000\\001\\000"
        seed "$corpus/civilization_files" "$file-insert" "$at\\025\\003\\010\\000\\000\\000\\001"
        i=$((i + 1))
    done
    # save_records: the version byte, then a colony record and a ship record of the save.
    mkdir -p "$corpus/save_records"
    { printf '\026'; head -c 1010 "$ORVANE_FUZZ_SAVE/Colonies.galaxy"; } >"$corpus/save_records/colony"
    { printf '\026'; tail -c 752 "$ORVANE_FUZZ_SAVE/Ships.galaxy"; } >"$corpus/save_records/ship"
}
make_save_seeds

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
