# What the take-*-screenshots.sh scripts share; each sources it with its own arguments:
#   source "$(dirname "$0")/screenshots/prelude.sh" "$@"      (BUILD-FOLDER [BANK])
# It sets build, root and bank, picks a display number no other X server holds (other tours
# may run at the same time) and defines:
#   on_display SIZE COMMAND...   runs COMMAND on a fresh virtual display of SIZE (e.g.
#                                1024x768) while $scratch holds bank.sqlite, a copy of the bank;
#                                scratch_template, when set, names the scratch folder (mktemp -t)
#   tour PROGRAM ARG...          runs build/bin/PROGRAM on the scratch copy of the bank
#   tour_at_both_sizes PROGRAM   runs the tour at 1024 x 768 and 800 x 600 into docs/screenshots
build="${1:?build folder}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
bank="${2:-$build/share/tessaro/data/bank.sqlite}"
display_number=140
while [ -e "/tmp/.X${display_number}-lock" ]; do display_number=$((display_number + 1)); done
display=":${display_number}"

on_display() {
    local size="$1"
    shift
    Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    local xvfb=$!
    sleep 1
    scratch="$(mktemp -d ${scratch_template:+-t "$scratch_template"})"
    cp "$bank" "$scratch/bank.sqlite"
    DISPLAY="$display" XDG_RUNTIME_DIR="$scratch" XDG_DATA_HOME="$scratch" "$@"
    rm -rf "$scratch"
    kill "$xvfb"
    wait "$xvfb" 2>/dev/null || true
}

tour() {
    local program="$1"
    shift
    "$build/bin/$program" "$scratch/bank.sqlite" "$@"
}

tour_at_both_sizes() {
    local size
    for size in 1024x768 800x600; do
        on_display "$size" tour "$1" "$root/docs/screenshots" "${size%%x*}"
    done
}
