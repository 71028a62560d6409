#!/usr/bin/env bash
# Takes the README's screenshots on a virtual 1024 x 768 display (and the home menu at 800 x 600):
#   scripts/take-screenshots.sh BUILD-FOLDER [BANK]
set -euo pipefail
source "$(dirname "$0")/screenshots/prelude.sh" "$@"
cmake --build "$build" --target tessaro-screenshots tessaro_assets >/dev/null
on_display 1024x768 tour tessaro-screenshots "$root/docs/screenshots"
on_display 800x600 tour tessaro-screenshots "$root/docs/screenshots"
