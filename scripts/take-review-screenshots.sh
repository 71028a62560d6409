#!/usr/bin/env bash
# Takes the daily-review screenshots on a virtual 1024 x 768 display:
#   scripts/take-review-screenshots.sh BUILD-FOLDER [BANK]
set -euo pipefail
source "$(dirname "$0")/screenshots/prelude.sh" "$@"
cmake --build "$build" --target tessaro-review-screenshots tessaro-bank tessaro_assets >/dev/null
review_tour() {
    tour tessaro-review-screenshots "$root/docs/screenshots"
    "$build/bin/tessaro-bank" check "$scratch/bank.sqlite"
}
on_display 1024x768 review_tour
