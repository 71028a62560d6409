#!/usr/bin/env bash
# Takes the practice screenshots on virtual displays of 1024 x 768 and 800 x 600:
#   scripts/take-practice-screenshots.sh BUILD-FOLDER [BANK]
set -euo pipefail
source "$(dirname "$0")/screenshots/prelude.sh" "$@"
cmake --build "$build" --target tessaro-practice-screenshots tessaro_assets >/dev/null
tour_at_both_sizes tessaro-practice-screenshots
# Larger screens: 1920 x 1080 with the windows maximised, and 1024 x 768 with fonts at 120 dpi
# (Qt scales by 1.25 as it does for a desktop set to 120 dpi, leaving 819 x 614 logical pixels).
# Only the navigator and the single-choice page are kept from these runs.
for shot in "1920x1080 1920-maximised max 1" "1024x768 1024-120dpi - 1.25"; do
    read -r size suffix mode scale <<<"$shot"
    shots="$(mktemp -d)"
    QT_SCALE_FACTOR="$scale" on_display "$size" tour tessaro-practice-screenshots \
        "$shots" "$suffix" "$mode"
    for page in practice-navigator practice-single; do
        cp "$shots/$page-$suffix.png" "$root/docs/screenshots/"
    done
    rm -rf "$shots"
done
