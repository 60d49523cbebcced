#!/usr/bin/env bash
# The trainer answered on a Russian keyboard layout, in a real window on a 640x400 Xvfb screen:
# the key at the place of Y types a Cyrillic letter there and must still answer yes, as letter
# keys do on the original platform whatever the layout. The room then shows the verb bar of
# old-school mode, and Escape ends the program with exit status 1.
# Usage: layout_window_test.sh PROGRAM FRAME_CHECK
set -euo pipefail
program=$1 frame_check=$2
source "$(dirname "$0")/xvfb_session.sh"

start_xvfb 640x400x24
# Set before the program starts, so that SDL reads this layout's key map when it opens.
setxkbmap ru || fail "setxkbmap cannot set the Russian layout"
setxkbmap -query | grep -q '^layout: *ru$' || fail "the layout is not Russian: $(setxkbmap -query)"
start_program "$program" SDL_AUDIODRIVER=dummy
open_main_window
xdotool windowfocus --sync "$window" 2>/dev/null || true

soon_shows boot || fail "the boot screen did not appear: $(cat "$work/frame-check.log")"
press_until space 'soon_shows cracktro' || fail "Space did not lead to the cracktro"
press_until space 'soon_shows trainer' || fail "Space did not lead to the trainer screen"
# Cyrillic_en is what the Russian layout puts at the place of Y.
press_until Cyrillic_en 'trainer_soon_gone' ||
    fail "the key at the place of Y did not leave the trainer screen"
# The pointer goes to the top-left corner, away from the props whose names the bar would show.
xdotool mousemove --window "$window" 1 1
soon_shows verbs ||
    fail "the room does not show the verb bar of old-school mode: $(cat "$work/frame-check.log")"

press_to_end Escape 1 "Escape"
echo "Russian layout: the key at the place of Y answered yes, the room shows the verb bar"
