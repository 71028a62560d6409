#!/usr/bin/env bash
# Takes the practice screenshots on virtual displays of 1024 x 768 and 800 x 600:
#   scripts/take-practice-screenshots.sh BUILD-FOLDER [BANK]
set -euo pipefail
build="${1:?build folder}"
root="$(cd "$(dirname "$0")/.." && pwd)"
bank="${2:-$build/share/tessaro/data/bank.sqlite}"
cmake --build "$build" --target tessaro-practice-screenshots tessaro_assets >/dev/null
display=":87"
for size in 1024x768 800x600; do
    Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    scratch="$(mktemp -d)"
    cp "$bank" "$scratch/bank.sqlite"
    DISPLAY="$display" XDG_RUNTIME_DIR="$scratch" XDG_DATA_HOME="$scratch" \
        "$build/bin/tessaro-practice-screenshots" "$scratch/bank.sqlite" \
        "$root/docs/screenshots" "${size%%x*}"
    rm -rf "$scratch"
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
done
# Larger screens: 1920 x 1080 with the windows maximised, and 1024 x 768 with fonts at 120 dpi
# (Qt scales by 1.25 as it does for a desktop set to 120 dpi, leaving 819 x 614 logical pixels).
# Only the navigator and the single-choice page are kept from these runs.
for shot in "1920x1080 1920-maximised max 1" "1024x768 1024-120dpi - 1.25"; do
    read -r size suffix mode scale <<<"$shot"
    Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    scratch="$(mktemp -d)"
    cp "$bank" "$scratch/bank.sqlite"
    DISPLAY="$display" XDG_RUNTIME_DIR="$scratch" XDG_DATA_HOME="$scratch" QT_SCALE_FACTOR="$scale" \
        "$build/bin/tessaro-practice-screenshots" "$scratch/bank.sqlite" \
        "$scratch/shots" "$suffix" "$mode"
    for page in practice-navigator practice-single; do
        cp "$scratch/shots/$page-$suffix.png" "$root/docs/screenshots/"
    done
    rm -rf "$scratch"
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
done
