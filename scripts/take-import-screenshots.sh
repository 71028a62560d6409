#!/usr/bin/env bash
# Takes the import window's screenshots on virtual displays of 1024 x 768 and 800 x 600, then
# imports the sample file, exports the learner's own questions as a book and renders its first
# two pages with LibreOffice:
#   scripts/take-import-screenshots.sh BUILD-FOLDER [BANK]
set -euo pipefail
source "$(dirname "$0")/screenshots/prelude.sh" "$@"
cmake --build "$build" --target tessaro-import-screenshots tessaro-bank tessaro_assets >/dev/null
sample="$root/docs/samples/import-sample.gift"

import_tour() {
    tour tessaro-import-screenshots "$sample" "$root/docs/screenshots" "$1"
}
scratch_template=tessaro-import.XXXX
for size in 1024x768 800x600; do
    on_display "$size" import_tour "${size%%x*}"
done

book="$(mktemp -d)"
trap 'rm -rf "$book"' EXIT
cp "$bank" "$book/bank.sqlite"
"$build/bin/tessaro-bank" import "$sample" --bank "$book/bank.sqlite" >/dev/null
"$build/bin/tessaro-bank" export --bank "$book/bank.sqlite" --own --answers beside \
    --to "$book/错题本.docx" >/dev/null
soffice "-env:UserInstallation=file://$book/profile" --headless --convert-to pdf \
    --outdir "$book" "$book/错题本.docx" >/dev/null
pdftoppm -png -r 70 -f 1 -l 1 "$book/错题本.pdf" "$book/page"
cp "$book"/page-1.png "$root/docs/screenshots/import-book-page1.png"
