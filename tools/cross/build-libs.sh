#!/usr/bin/env bash
# Builds the libraries that Debian does not ship for a cross target (SDL2, libopenmpt,
# libvorbis, libogg, zlib) from the Debian release's own source packages (the upstream versions
# pinned, the newest Debian revision of each that the machine's sources serve, with Debian's
# patches), once per machine, and prints the folder they are installed in:
#
#     prefix=$(tools/cross/build-libs.sh windows-x64)
#
# The target's recipe is tools/cross/TARGET.sh. The sources and the installed prefix live in the
# user's cache (${XDG_CACHE_HOME:-~/.cache}/crush-and-shatter/sources and libs/TARGET-KEY, the
# key made of the exact Debian versions, the toolchain and the recipe), so later builds on this
# machine skip the build until one of those changes. Progress goes to standard error; each
# library's full build log is kept under .../crush-and-shatter/logs/.
set -euo pipefail

if [ $# -ne 1 ] || [ "$1" = --help ]; then
    echo "usage: $0 TARGET   (a recipe tools/cross/TARGET.sh: $(cd "$(dirname "$0")" &&
        ls ./*.sh | grep -v -e common.sh -e build-libs.sh | sed 's|^\./||; s|\.sh$||' | xargs))" >&2
    exit 2
fi

CROSS_TOOLS_DIR=$(cd "$(dirname "$0")" && pwd)
CROSS_TARGET=$1
CROSS_RECIPE="$CROSS_TOOLS_DIR/$CROSS_TARGET.sh"
[ -f "$CROSS_RECIPE" ] && [ "$CROSS_TARGET" != common ] && [ "$CROSS_TARGET" != build-libs ] ||
    { echo "error: no recipe $CROSS_RECIPE for the target '$CROSS_TARGET'" >&2; exit 2; }
JOBS=${JOBS:-$(nproc)}

# shellcheck source=common.sh
. "$CROSS_TOOLS_DIR/common.sh"
# The recipe sets TARGET_TITLE and TARGET_PACKAGES and defines target_toolchain_id and
# build_<library> PREFIX for each library (run in the unpacked source folder, output logged).
# shellcheck source=/dev/null
. "$CROSS_RECIPE"

cross_build_libraries
