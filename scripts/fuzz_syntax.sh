#!/usr/bin/env bash
# The fuzz targets' sources checked by clang with the warnings the fuzz build uses, without
# building anything: the suite's cheap proof that scripts/fuzz.sh still compiles them against the
# current headers. Exits 77 (the test is skipped) when there is no clang.
#   scripts/fuzz_syntax.sh [CLANG++]
set -euo pipefail
cd "$(dirname "$0")/.."
clang=${1:-clang++}
command -v "$clang" >/dev/null || { echo "fuzz_syntax: no $clang" >&2; exit 77; }
printf '%s\0' fuzz/*.cpp | xargs -0 -P 2 -n 1 "$clang" -std=c++20 -fsyntax-only -Wall -Wextra -Werror \
    -I. -DORVANE_SOURCE_DIR="\"$PWD\""
