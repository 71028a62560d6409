#!/usr/bin/env bash
# Takes the upgrade window's screenshots on virtual displays of 1024 x 768 and 800 x 600:
#   scripts/take-upgrade-screenshots.sh BUILD-FOLDER [BANK]
set -euo pipefail
source "$(dirname "$0")/screenshots/prelude.sh" "$@"
cmake --build "$build" --target tessaro-upgrade-screenshots tessaro-bank tessaro_assets >/dev/null

# The tour upgrades the bank with an update file made from the example, found in "下载".
upgrade_tour() {
    mkdir -p "$scratch/下载"
    "$build/bin/tessaro-bank" update "$root/bank/examples/update.yaml" "$scratch/下载/题库升级.sqlite"
    tour tessaro-upgrade-screenshots "$scratch/下载/题库升级.sqlite" "$root/docs/screenshots" "$1"
}

scratch_template=tessaro-upgrade.XXXX
for size in 1024x768 800x600; do
    on_display "$size" upgrade_tour "${size%%x*}"
done
