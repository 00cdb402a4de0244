#!/usr/bin/env bash
# Installs what the build, the tests and the real backend need, and only what is missing.
# Safe to run again and again; works as root or through sudo.
set -euo pipefail

packages=(
    # build tools
    build-essential cmake ninja-build pkg-config git
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # the real backend: window, input, audio
    libsdl2-dev
    # movies
    libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
    # MIDI synthesis and its General MIDI sound font
    libfluidsynth-dev timgm6mb-soundfont
    # MP3 music
    libmpg123-dev
    # font generator
    libfreetype-dev fonts-dejavu-core
    # the data forge (build-time only)
    libcairo2-dev
    # HTTP for the network library
    libcurl4-openssl-dev
    # test tools: a virtual display, media made by tests, fuzzers
    xvfb xauth ffmpeg lame clang
    # checking the real window under Xvfb: pointer and keys, screenshots
    xdotool imagemagick
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg -s "$p" >/dev/null 2>&1 || ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
else
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
