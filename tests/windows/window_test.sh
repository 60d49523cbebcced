#!/usr/bin/env bash
# The unzipped Windows release in a real window under Wine, on a 640x400 Xvfb screen:
#   run      the setup dialog shows, Enter runs it, a window "rkWindow" shows the boot screen
#            exactly as the native program draws it at some step of its progress, Space leads
#            to the cracktro, whose module is heard through SDL's disk audio driver, and Escape
#            ends the program with exit status 1;
#   cancel   Escape in the setup dialog ends it with status 0 and no window opens;
#   missing  started in a folder without its archives, it says so in a message box (and on
#            standard error), and ends with status 0 once the box is closed.
# Usage: window_test.sh WINDOWS_BUILD_DIR FRAME_CHECK run|cancel|missing
# FRAME_CHECK is the native build's frame-check, which draws the screens with the native code.
set -euo pipefail
windows_build=$(cd "$1" && pwd)
frame_check=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
mode=$3
source "$(dirname "$0")/../window/xvfb_session.sh"
source "$(dirname "$0")/wine_session.sh"
trap 'cleanup; stop_wine' EXIT

release="$work/release"
mkdir -p "$release"
(cd "$release" && cmake -E tar xf "$windows_build/crush-and-shatter-windows-x64.zip") ||
    fail "cannot unzip the release"
release="$release/crush-and-shatter-windows-x64"
[ -f "$release/crush-and-shatter.exe" ] || fail "the release holds no crush-and-shatter.exe"

start_xvfb 640x400x24
prepare_wine

# Starts the program under Wine in FOLDER with the environment given as NAME=VALUE arguments,
# its output in $work/stdout and $work/stderr.
start_windows_program() {
    local folder=$1
    shift
    cd "$folder"
    env "$@" wine crush-and-shatter.exe >"$work/stdout" 2>"$work/stderr" &
    app_pid=$!
    started_at=$(date +%s%N)
}
milliseconds_since() {
    echo $((($(date +%s%N) - $1) / 1000000))
}

case "$mode" in
run)
    start_windows_program "$release" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$audio"
    dialog=$(find_window "^zap 'em good\$" 30) ||
        fail "no setup dialog appeared; stderr: $(cat "$work/stderr")"
    dialog_ms=$(milliseconds_since "$started_at")
    xdotool windowfocus --sync "$dialog" 2>/dev/null || true
    run_at=$(date +%s%N)
    press_until Return 'window=$(find_window "^rkWindow\$" 5)' ||
        fail "no window named rkWindow appeared after Enter; stderr: $(cat "$work/stderr")"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" = 640 ] && [ "$HEIGHT" = 400 ] || fail "window is ${WIDTH}x${HEIGHT}, not 640x400"
    # A window with a caption: its outer corner is centred, so its client area starts below
    # and right of the screen's corner and its last rows lie past the screen's edge.
    window_place="$X $Y $WIDTH $HEIGHT"
    for _ in $(seq 100); do
        screen_shows boot && break
    done
    screen_shows boot || fail "the screen does not show the boot screen: $(cat "$work/frame-check.log")"
    first_frame_ms=$(milliseconds_since "$run_at")
    cat "$work/frame-check.log"

    xdotool windowfocus --sync "$window" 2>/dev/null || true
    wait_for_audio 0 $((bytes_per_second / 2))
    boot_end=$(audio_bytes)
    [ "$(loudest_sample 0 "$boot_end")" = 0 ] || fail "the boot screen is not silent"
    press_until space 'soon_shows cracktro' ||
        fail "Space did not lead to the cracktro: $(cat "$work/frame-check.log")"
    wait_for_audio "$boot_end" "$bytes_per_second"
    loudest=$(loudest_sample "$boot_end" "$bytes_per_second")
    [ "$loudest" -gt 1000 ] || fail "the cracktro's module is not heard (loudest sample $loudest)"

    press_to_end Escape 1 "Escape"
    echo "under Wine: setup dialog after $dialog_ms ms, the boot screen exact $first_frame_ms ms after Enter," \
        "cracktro heard after Space (loudest sample $loudest), Escape ends with status 1"
    ;;
cancel)
    start_windows_program "$release" SDL_AUDIODRIVER=dummy
    focus_setup_dialog 30
    press_to_end Escape 0 "Escape in the dialog"
    ! xdotool search --name '^rkWindow$' >/dev/null 2>&1 || fail "a main window opened after Cancel"
    echo "under Wine: Escape in the setup dialog ends the program with status 0"
    ;;
missing)
    mkdir -p "$work/alone"
    cp "$release/crush-and-shatter.exe" "$work/alone/"
    start_windows_program "$work/alone" SDL_AUDIODRIVER=dummy
    focus_setup_dialog 30
    press_until Return 'box=$(find_window "^Crush and Shatter\$" 5)' ||
        fail "no message box appeared; stderr: $(cat "$work/stderr")"
    grep -qx 'interface.qar: cannot open' <(tr -d '\r' <"$work/stderr") ||
        fail "standard error does not say why: $(cat "$work/stderr")"
    ! xdotool search --name '^rkWindow$' >/dev/null 2>&1 || fail "a main window opened"
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    press_to_end Return 0 "closing the message box"
    echo "under Wine: without interface.qar a message box says so, and the program ends with status 0"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
