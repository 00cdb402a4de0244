#!/usr/bin/env bash
# The soak by hand: a galaxy (the largest unless SIZE says) played by the galaxy tool of a build,
# every computer player at work, and the player's empire on the tool's automatic governor or,
# with PLAYER_AI=AIP1 (or another computer player's class), played by a computer player too, for
# up to TURNS turns (the game may end sooner). Plays the game twice straight and once saved and loaded every 100 turns, each with
# the final dump, and fails when the three texts are not the same or a run reports an error.
# Prints the turns played, the wall time per turn and the peak memory of a straight game, and the
# wall time per turn and peak memory of its first 100 turns for comparison.
#   scripts/soak.sh BUILD_FOLDER [SEED] [TURNS] [SIZE]     e.g. scripts/soak.sh build/release 44 1000
set -euo pipefail
build=${1:?usage: scripts/soak.sh BUILD_FOLDER [SEED] [TURNS] [SIZE]}
seed=${2:-45}
turns=${3:-1000}
size=${4:-24}
player=()
[ -n "${PLAYER_AI:-}" ] && player=(--player-ai "$PLAYER_AI")
tool="$build/tools/galaxy"
game="$build/game"
[ -x "$tool" ] || { echo "soak: no galaxy tool in $build" >&2; exit 2; }
[ -d "$game/Data" ] || { echo "soak: no game folder in $build (build the gamedata target)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One game in a copy of the game folder's rules, timed: NAME then the tool's extra words.
play() {
    local name=$1
    shift
    mkdir -p "$work/$name"
    cp -r "$game/Data" "$work/$name/Data"
    /usr/bin/time -f "%e %M" -o "$work/$name.time" "$tool" new --size "$size" --seed "$seed" --dump --game "$work/$name" \
        "${player[@]}" "$@" >"$work/$name.txt" 2>"$work/$name.err" || { echo "soak: $name failed" >&2; cat "$work/$name.err" >&2; exit 1; }
}

play straight --turns "$turns" &
play again --turns "$turns" &
play saved --turns "$turns" --save-every 100 &
play first100 --turns 100 &
wait
for name in straight again saved first100; do
    if [ -s "$work/$name.err" ]; then
        echo "soak: $name wrote errors:" >&2
        cat "$work/$name.err" >&2
        exit 1
    fi
done
cmp -s "$work/straight.txt" "$work/again.txt" || { echo "soak: two straight games differ" >&2; exit 1; }
cmp -s "$work/straight.txt" "$work/saved.txt" || { echo "soak: the game saved every 100 turns differs" >&2; exit 1; }

played=$(grep -c '^turn ' "$work/straight.txt")
ending=$(grep -o 'game over in turn .*' "$work/straight.txt" || echo "no ending")
read -r seconds kib <"$work/straight.time"
read -r seconds100 kib100 <"$work/first100.time"
read -r _ kibSaved <"$work/saved.time"
echo "size $size, seed $seed, player ${PLAYER_AI:-governor}: $played turns ($ending); the same text on every run and with a save every 100 turns"
awk -v s="$seconds" -v t="$played" -v f="$seconds100" \
    'BEGIN { printf "wall time %.1f s, %.1f ms a turn (%.1f ms a turn in the first 100; four games side by side)\n", s, 1000 * s / t, 10 * f }'
awk -v a="$kib" -v b="$kib100" -v c="$kibSaved" \
    'BEGIN { printf "peak memory %.1f MiB (%.1f MiB in the first 100 turns; %.1f MiB with the saves)\n", a / 1024, b / 1024, c / 1024 }'
