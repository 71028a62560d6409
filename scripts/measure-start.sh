#!/usr/bin/env bash
# Times the start of Tessaro, from starting the process to the home window's first paint, beside
# the same start of a minimal Qt window and of a plain dialog with a 50-row list, all in turns
# within one run on one virtual display:
#   scripts/measure-start.sh [BUILD-FOLDER] [ROUNDS]
# Tessaro starts on the demo bank and on a 200,000-question bank with a year of answers (made
# once with tessaro-bank generate and kept in the temporary folder), each as an ordinary start
# (today's snapshot taken) and as the first start of a day (no snapshot yet). Prints the median
# and the fastest of each, and the median over the minimal window's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/test}"
rounds="${2:-9}"
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
nice -n 10 ninja -C "$build" -j2 tessaro start_reference tessaro-bank tessaro_assets >/dev/null

work="$(mktemp -d -t tessaro-start.XXXXXX)"
chmod 700 "$work"
display_number=160
while [ -e "/tmp/.X${display_number}-lock" ]; do display_number=$((display_number + 1)); done
Xvfb ":$display_number" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp </dev/null >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
sleep 1
export DISPLAY=":$display_number" XDG_RUNTIME_DIR="$work" XDG_DATA_HOME="$work/data" \
    XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"

# The 200,000-question bank: the synthetic bank with 60 % of the questions answered over the
# last year, seven in ten rightly, kept for later runs while the generator is unchanged.
large_bank() {
    local stamp
    stamp="$(stat -c %Y "$build/bin/tessaro-bank")"
    local kept="${TMPDIR:-/tmp}/tessaro-start-200000-$stamp.sqlite"
    if [ ! -e "$kept" ]; then
        rm -f "${TMPDIR:-/tmp}"/tessaro-start-200000-*.sqlite
        "$build/bin/tessaro-bank" generate "$kept.part" --questions 200000 --chapters 12000 \
            --points 40000 >/dev/null
        sqlite3 "$kept.part" "
            update tab_answ set E3 = 1 + abs(random()) % 3,
                E1 = date('now', '-' || (abs(random()) % 365) || ' days')
                where abs(random()) % 10 < 6;
            update tab_answ set E2 = case when abs(random()) % 10 < 7 then A2 else 'Z' end,
                E4 = case when abs(random()) % 10 < 7 then 0 else -3 end where E3 > 0;
            update tab_plan set LeastMark = 60;"
        mv "$kept.part" "$kept"
    fi
    echo "$kept"
}

# Each bank gets a folder of its own; a first start there builds its search index and takes
# today's snapshot, and is not timed.
prepare() {
    local name="$1" source="$2"
    mkdir -p "$work/$name"
    cp "$source" "$work/$name/bank.sqlite"
    "$build/bin/tessaro-bank" backup "$work/$name/bank.sqlite" >/dev/null
    TESSARO_FIRST_PAINT=1 timeout 600 "$build/bin/tessaro" --bank "$work/$name/bank.sqlite" \
        </dev/null >/dev/null
}

# Milliseconds from starting the command to the first paint it reports.
time_start() {
    local started painted
    started="$(date +%s%N)"
    painted="$(TESSARO_FIRST_PAINT=1 timeout 60 "$@" </dev/null 2>/dev/null |
        awk '/^first-paint/ {print $2}')"
    [ -n "$painted" ] || { echo "no first paint reported by: $*" >&2; exit 1; }
    echo $(((painted - started) / 1000))
}

prepare demo "$build/share/tessaro/data/bank.sqlite"
prepare large "$(large_bank)"

cases=(window dialog demo demo-first-of-day large large-first-of-day)
declare -A label=(
    [window]="minimal Qt window (reference)"
    [dialog]="plain dialog, 50-row list"
    [demo]="Tessaro, demo bank"
    [demo-first-of-day]="Tessaro, demo bank, first start of the day"
    [large]="Tessaro, 200,000 questions"
    [large-first-of-day]="Tessaro, 200,000 questions, first start of the day"
)
declare -A samples
run_case() {
    case "$1" in
    window) time_start "$build/bin/start_reference" window ;;
    dialog) time_start "$build/bin/start_reference" dialog ;;
    *-first-of-day)
        rm -rf "$work/${1%-first-of-day}/backups"
        time_start "$build/bin/tessaro" --bank "$work/${1%-first-of-day}/bank.sqlite"
        ;;
    *)
        [ -n "$(ls "$work/$1/backups" 2>/dev/null)" ] ||
            "$build/bin/tessaro-bank" backup "$work/$1/bank.sqlite" >/dev/null
        time_start "$build/bin/tessaro" --bank "$work/$1/bank.sqlite"
        ;;
    esac
}

for ((round = 0; round < rounds; round++)); do
    for name in "${cases[@]}"; do
        samples[$name]+="$(run_case "$name") "
    done
done

median() { tr ' ' '\n' | sed '/^$/d' | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
fastest() { tr ' ' '\n' | sed '/^$/d' | sort -n | head -1; }
reference="$(echo "${samples[window]}" | median)"
printf '%-52s %10s %10s %8s\n' "start until the first paint ($rounds rounds)" "median ms" "min ms" "× ref"
for name in "${cases[@]}"; do
    med="$(echo "${samples[$name]}" | median)"
    low="$(echo "${samples[$name]}" | fastest)"
    printf '%-52s %10.1f %10.1f %8.2f\n' "${label[$name]}" "$(echo "$med / 1000" | bc -l)" \
        "$(echo "$low / 1000" | bc -l)" "$(echo "$med / $reference" | bc -l)"
done
