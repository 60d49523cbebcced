#!/usr/bin/env bash
# What the program costs while it plays: the real program in a real window on an Xvfb screen
# with SDL's software renderer, driven through the whole story by itself (Enter in the dialog,
# Space, Space, N, the room's clicks from story-points, eject), printing for each screen the
# share of one processor core it took over SECONDS seconds and its resident memory, now and at
# its peak so far; then where the resident memory lies at the end of the run. A measurement,
# not a test: the figures depend on the machine.
# Usage: cost.sh PROGRAM FRAME_CHECK STORY_POINTS SIZE... (each size WIDTHxHEIGHT, e.g. 1920x1080)
# The environment may set SECONDS_PER_SCREEN (5 unless set).
set -euo pipefail
program=$(realpath "$1") frame_check=$(realpath "$2") story_points=$(realpath "$3")
shift 3
seconds=${SECONDS_PER_SCREEN:-5}
source "$(dirname "$0")/../../tests/window/xvfb_session.sh"

ticks_per_second=$(getconf CLK_TCK)

# The processor time (user and system, all threads) the program has used, in clock ticks.
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$app_pid/stat"
}

# A field of /proc/PID/status in MB, e.g. VmRSS or VmHWM.
memory_mb() {
    awk -v field="$1:" '$1 == field { printf "%.1f", $2 / 1024 }' "/proc/$app_pid/status"
}

# Measures the screen shown now for `seconds` seconds and prints its line.
measure() {
    local name=$1 before after
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended before the $name"
    before=$(cpu_ticks)
    sleep "$seconds"
    after=$(cpu_ticks)
    printf '%-34s %8s %%  %12s MB  %12s MB\n' "$name" \
        "$(awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" \
            'BEGIN { printf "%.1f", 100 * t / hz / s }')" "$(memory_mb VmRSS)" "$(memory_mb VmHWM)"
}

# Waits (at most 20 s) until the screen stands still: two shots 0.3 s apart the same.
screen_settles() {
    xwd -root -silent >"$work/before.xwd"
    for _ in $(seq 60); do
        sleep 0.3
        xwd -root -silent >"$work/after.xwd"
        cmp -s "$work/before.xwd" "$work/after.xwd" && return 0
        mv "$work/after.xwd" "$work/before.xwd"
    done
    return 1
}

# Resident memory by what it belongs to: each shared library or file, and the anonymous memory
# (heap, thread stacks, the program's own buffers) together; the largest first.
memory_map() {
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anonymous]"
                                   if (name ~ /^\[(heap|stack.*)\]$/) name = "[anonymous]" }
         /^Rss:/ { rss[name] += $2 }
         END { for (n in rss) if (rss[n] >= 1024) printf "%10.1f MB  %s\n", rss[n] / 1024, n }' \
        "/proc/$app_pid/smaps" | sort -rn | head -n 14
}

run_at() {
    local size=$1 width height scale x y
    width=${size%x*} height=${size#*x}
    # A floor point the story begins with a walk to, in window pixels: frame point (100, 150).
    scale=$((width / 320 < height / 200 ? width / 320 : height / 200))
    x=$(((width - 320 * scale) / 2 + 100 * scale)) y=$(((height - 200 * scale) / 2 + 150 * scale))
    points=$(cd "$(dirname "$program")" && "$story_points" "$size" "$x" "$y") ||
        fail "story-points found no story at $size"

    start_xvfb "${size}x24"
    start_program "$program" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
    open_main_window
    xdotool windowfocus --sync "$window" 2>/dev/null || true

    echo "$size, SDL's software renderer, ${seconds} s a screen"
    printf '%-34s %10s  %15s  %15s\n' screen "one core" "resident now" "peak resident"
    soon_shows boot || fail "the boot screen did not appear"
    measure "boot screen"
    press_until space 'soon_shows cracktro' || fail "Space did not lead to the cracktro"
    measure "cracktro"
    press_until space 'soon_shows trainer' || fail "Space did not lead to the trainer screen"
    measure "trainer"
    press_until n 'trainer_soon_gone' || fail "N did not leave the trainer screen"
    screen_settles || fail "the room did not come to rest"
    measure "room, standing still"

    while read -r name x y _; do
        [ "$name" = eject ] && break
        xdotool mousemove --window "$window" "$x" "$y" click 1
        case "$name" in
        floor | stairs | walk) screen_settles || fail "the room did not come to rest after the $name" ;;
        guitar) soon_shows panel || fail "the player panel did not slide in" ;;
        esac
    done <<<"$points"
    measure "room, rocking out, panel in"
    xdotool windowunmap --sync "$window"
    measure "room, rocking out, minimised"
    xdotool windowmap --sync "$window"
    xdotool windowfocus --sync "$window" 2>/dev/null || true

    read -r _ x y _ < <(grep '^eject ' <<<"$points")
    xdotool mousemove --window "$window" "$x" "$y" click 1
    for _ in $(seq 40); do
        screen_shows end && break
        sleep 0.5
    done
    screen_shows end || fail "the eject did not lead to the end picture"
    measure "end picture"
    echo "where the resident memory lies now:"
    memory_map
    press_to_end space 1 "Space on the end picture"
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$display_lock"
    xvfb_pid="" display_lock=""
    echo
}

for size in "$@"; do
    run_at "$size"
done
