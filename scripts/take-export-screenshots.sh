#!/usr/bin/env bash
# Renders the document of a small reviewed demo paper with LibreOffice and keeps its two pages
# as screenshots:
#   scripts/take-export-screenshots.sh BUILD-FOLDER [BANK]
set -euo pipefail
source "$(dirname "$0")/screenshots/prelude.sh" "$@"
cmake --build "$build" --target tessaro-export-sample tessaro_demo_bank >/dev/null
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp "$bank" "$scratch/bank.sqlite"
mkdir "$scratch/out"
document="$(QT_QPA_PLATFORM=offscreen "$build/bin/tessaro-export-sample" "$scratch/bank.sqlite" \
    "$scratch/out")"
cp "$document" "$scratch/paper.docx"
soffice "-env:UserInstallation=file://$scratch/profile" --headless --convert-to pdf \
    --outdir "$scratch" "$scratch/paper.docx" >/dev/null
pdftoppm -png -r 70 -f 1 -l 2 "$scratch/paper.pdf" "$scratch/page"
for page in 1 2; do
    cp "$scratch/page-$page.png" "$root/docs/screenshots/export-document-page$page.png"
done
