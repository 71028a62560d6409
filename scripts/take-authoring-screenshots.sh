#!/usr/bin/env bash
# Takes the authoring screenshots on virtual displays of 1024 x 768 and 800 x 600:
#   scripts/take-authoring-screenshots.sh BUILD-FOLDER [BANK]
set -euo pipefail
source "$(dirname "$0")/screenshots/prelude.sh" "$@"
cmake --build "$build" --target tessaro-authoring-screenshots tessaro_assets >/dev/null
tour_at_both_sizes tessaro-authoring-screenshots
