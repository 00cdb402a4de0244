#!/usr/bin/env bash
# Installs what is missing, builds the game and its default data set, and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_TESTS=OFF
cmake --build "$build" -j "$(nproc)"

if [ ! -x "$build/app/orvane" ]; then
    echo "The build finished without the game program $build/app/orvane: see the build output above." >&2
    exit 1
fi
if [ -d "$build/game" ]; then
    cd "$build/game"
    exec ../app/orvane "$@"
fi
exec "$build/app/orvane" "$@"
