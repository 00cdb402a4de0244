#!/usr/bin/env bash
# Installs what is missing, builds the game and its default data set, and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_TESTS=OFF
cmake --build "$build" -j "$(nproc)"

if [ ! -x "$build/app/orvane" ]; then
    echo "The engine is built, but the game cannot start yet: its shell and window are not written."
    exit 0
fi
if [ -d "$build/game" ]; then
    cd "$build/game"
    exec ../app/orvane "$@"
fi
exec "$build/app/orvane" "$@"
