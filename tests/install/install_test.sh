#!/usr/bin/env bash
# Installs the build into a temporary prefix, as `make install PREFIX=...` does, and checks that
# it holds exactly the files of installed_files.txt, with the build's own archives. Then starts
# the installed command on an Xvfb screen twice: from an empty folder it must show the setup
# dialog and then the boot screen from the installed archives; from a folder holding archives
# it must use those (the installed interface archive is damaged meanwhile, so only the
# folder's can show the boot screen). Escape ends each run with exit status 1.
# Usage: install_test.sh BUILD_DIR FRAME_CHECK
set -euo pipefail
build=$(realpath "$1") frame_check=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../window/xvfb_session.sh"

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$work/install.log")"
grep -v '^#' "$here/installed_files.txt" | sort >"$work/expected"
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/installed"
diff -u "$work/expected" "$work/installed" >"$work/files.diff" ||
    fail "the install does not hold the expected files: $(cat "$work/files.diff")"
data="$prefix/share/crush-and-shatter"
for archive in interface.qar music.qar; do
    cmp -s "$build/$archive" "$data/$archive" || fail "the installed $archive is not the build's"
done

# Starts the installed command in FOLDER, as a user would from a shell there.
start_installed() {
    (cd "$1" && exec env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "$prefix/bin/crush-and-shatter" \
        >"$work/stdout" 2>"$work/stderr") &
    app_pid=$!
}

# Runs the installed command from FOLDER, checks its boot screen with the archives of
# ARCHIVES, and ends it.
boot_from() {
    local folder=$1 archives=$2
    start_installed "$folder"
    open_main_window
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    (cd "$archives" && soon_shows boot) ||
        fail "started in $folder, the boot screen did not appear: $(cat "$work/frame-check.log")"
    press_to_end Escape 1 "Escape"
}

start_xvfb 640x400x24

mkdir "$work/empty"
boot_from "$work/empty" "$data"
echo "from an empty folder: the dialog, then the boot screen from the installed archives"

mkdir "$work/own"
cp "$build/interface.qar" "$build/music.qar" "$work/own/"
mv "$data/interface.qar" "$work/installed-interface.qar"
echo "not an archive" >"$data/interface.qar"
boot_from "$work/own" "$work/own"
echo "from a folder with its own archives: those, not the installed ones"
