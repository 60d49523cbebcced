#!/usr/bin/env bash
# The Debian package as a user meets it: lintian finds no error in it, desktop-file-validate and
# appstreamcli accept its desktop entry and metainfo, it holds exactly the files of the install
# (installed_files.txt below /usr, the same bytes apart from the stripped programs) and depends
# on the libraries the program links. Then apt-get installs it into this system, the installed
# command started from an empty folder on an Xvfb screen shows the setup dialog and the boot
# screen, and apt-get purges it again, with whatever it pulled in: no file of it may be left,
# and the system's packages must be those of before. Needs root or sudo.
# Usage: package_test.sh PACKAGE.deb BUILD_DIR FRAME_CHECK
set -euo pipefail
deb=$(realpath "$1") build=$(realpath "$2") frame_check=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../window/xvfb_session.sh"

name=crush-and-shatter
if [ "$(id -u)" -eq 0 ]; then
    sudo=()
else
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

installed_packages() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Package}:${Architecture}\n' | awk '/^ii/ { print $2 }' |
        sort
}
is_installed() {
    dpkg-query -W -f='${db:Status-Abbrev}' "$name" 2>/dev/null | grep -q '^ii'
}
if is_installed; then
    echo "FAIL: $name is installed already; this test installs and removes it itself" >&2
    exit 1
fi

# Whatever happens, the package does not stay behind.
installed_here=""
package_cleanup() {
    if [ -n "$installed_here" ] && is_installed; then
        "${sudo[@]}" apt-get purge -y -qq "$name" >/dev/null 2>&1 || true
    fi
    cleanup
}
trap package_cleanup EXIT

# Lintian: the tags are shown, an error fails the test.
lintian --fail-on error --display-info "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian: $(cat "$work/lintian.log")"
grep -E '^[EWI]:' "$work/lintian.log" || true

root="$work/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root"/usr/share/applications/*.desktop >"$work/desktop.log" 2>&1 ||
    fail "desktop-file-validate: $(cat "$work/desktop.log")"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$work/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$work/appstream.log")"

# The package's files are the install's, below /usr.
grep -v '^#' "$here/installed_files.txt" | sed 's|^|usr/|' | sort >"$work/expected"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort >"$work/packaged"
diff -u "$work/expected" "$work/packaged" >"$work/files.diff" ||
    fail "the package does not hold the install's files: $(cat "$work/files.diff")"
prefix="$work/prefix/usr"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$work/install.log")"
while read -r file; do
    case "$file" in
    usr/bin/*) continue ;; # stripped in the package
    esac
    cmp -s "$root/$file" "$work/prefix/$file" || fail "$file differs from the install's"
done <"$work/expected"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libopenmpt0 libvorbisfile3 zlib1g libc6; do
    [[ "$depends" == *"$library "* ]] || fail "the package does not depend on $library: $depends"
done
echo "lintian, desktop-file-validate and appstreamcli accept it; its files are the install's"

# Installed with apt-get, as a user would.
installed_packages >"$work/packages-before"
installed_here=yes
"${sudo[@]}" apt-get install -y -qq "$deb" >"$work/apt-install.log" 2>&1 ||
    fail "apt-get install: $(cat "$work/apt-install.log")"
is_installed || fail "apt-get did not install $name"
dpkg-query -L "$name" | sort >"$work/owned"
installed_packages >"$work/packages-installed"

start_xvfb 640x400x24
mkdir "$work/empty"
(cd "$work/empty" && exec env SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy "$name" \
    >"$work/stdout" 2>"$work/stderr") &
app_pid=$!
open_main_window
xdotool windowfocus --sync "$window" 2>/dev/null || true
(cd "/usr/share/$name" && soon_shows boot) ||
    fail "the installed program did not show the boot screen: $(cat "$work/frame-check.log")"
press_to_end Escape 1 "Escape"
echo "installed with apt-get, started from an empty folder: the dialog, then the boot screen"

# Purged, with the packages it pulled in: nothing of it stays.
"${sudo[@]}" apt-get purge -y -qq "$name" >"$work/apt-purge.log" 2>&1 ||
    fail "apt-get purge: $(cat "$work/apt-purge.log")"
pulled_in=$(comm -13 "$work/packages-before" "$work/packages-installed" | grep -v "^$name:" || true)
if [ -n "$pulled_in" ]; then
    # shellcheck disable=SC2086 # one package name a word
    "${sudo[@]}" apt-get purge -y -qq $pulled_in >>"$work/apt-purge.log" 2>&1 ||
        fail "apt-get purge of what the package pulled in: $(cat "$work/apt-purge.log")"
fi
# dpkg may still know the name, but only as not installed: no files, no configuration.
state=$(dpkg-query -W -f='${db:Status-Abbrev}' "$name" 2>/dev/null || true)
if [ -n "$state" ] && [ "${state:1:1}" != n ]; then
    fail "$name is not purged: dpkg's state is '$state'"
fi
while read -r path; do
    if [ -f "$path" ] || [ -L "$path" ]; then
        fail "$path is left behind"
    fi
done <"$work/owned"
for folder in "/usr/share/$name" "/usr/share/doc/$name"; do
    [ ! -e "$folder" ] || fail "$folder is left behind"
done
installed_packages >"$work/packages-after"
diff -u "$work/packages-before" "$work/packages-after" >"$work/packages.diff" ||
    fail "the system's packages changed: $(cat "$work/packages.diff")"
echo "purged: no file of it left, the system's packages as before${pulled_in:+ (it had pulled in: $pulled_in)}"
