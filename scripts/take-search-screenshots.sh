#!/usr/bin/env bash
# Takes the search window screenshots on virtual displays of 1024 x 768 and 800 x 600:
#   scripts/take-search-screenshots.sh BUILD-FOLDER [BANK] [WORDS]
set -euo pipefail
build="${1:?build folder}"
root="$(cd "$(dirname "$0")/.." && pwd)"
bank="${2:-$build/share/tessaro/data/bank.sqlite}"
cmake --build "$build" --target tessaro-search-screenshots tessaro_assets >/dev/null
display=":88"
for size in 1024x768 800x600; do
    Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    scratch="$(mktemp -d)"
    cp "$bank" "$scratch/bank.sqlite"
    DISPLAY="$display" XDG_RUNTIME_DIR="$scratch" XDG_DATA_HOME="$scratch" \
        "$build/bin/tessaro-search-screenshots" "$scratch/bank.sqlite" \
        "$root/docs/screenshots" "${size%%x*}" ${3:+"$3"}
    rm -rf "$scratch"
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
done
