#!/usr/bin/env bash
# Takes the planning screenshots on virtual displays of 1024 x 768 and 800 x 600:
#   scripts/take-planning-screenshots.sh BUILD-FOLDER [BANK]
set -euo pipefail
source "$(dirname "$0")/screenshots/prelude.sh" "$@"
cmake --build "$build" --target tessaro-planning-screenshots tessaro_assets >/dev/null
tour_at_both_sizes tessaro-planning-screenshots
