# The libraries of the cross targets, built from the Debian release's own source packages:
# sourced by build-libs.sh. Each target's recipe (tools/cross/<target>.sh) says how to build
# each library for it; this file holds the versions, the source download, the cache and the
# build sequence that every target shares.

# The libraries in build order (each may use those before it), with the Debian source package,
# its exact version in the release, the upstream version and the name shown while building.
CROSS_LIBRARIES=(libogg libvorbis zlib libopenmpt sdl2)
declare -A CROSS_SOURCE_PACKAGE=([libogg]=libogg [libvorbis]=libvorbis [zlib]=zlib
                                 [libopenmpt]=libopenmpt [sdl2]=libsdl2)
declare -A CROSS_DEBIAN_VERSION=([libogg]=1.3.5-3 [libvorbis]=1.3.7-1 [zlib]=1:1.2.13.dfsg-1
                                 [libopenmpt]=0.6.9-1 [sdl2]=2.26.5+dfsg-1)
declare -A CROSS_VERSION=([libogg]=1.3.5 [libvorbis]=1.3.7 [zlib]=1.2.13 [libopenmpt]=0.6.9
                          [sdl2]=2.26.5)
declare -A CROSS_TITLE=([libogg]=libogg [libvorbis]=libvorbis [zlib]=zlib
                        [libopenmpt]=libopenmpt [sdl2]=SDL2)
# Each library's licence text in its source, installed as share/licenses/<library>/<file>, for
# the releases that contain the library.
declare -A CROSS_LICENSE=([libogg]=COPYING [libvorbis]=COPYING [zlib]=LICENSE
                          [libopenmpt]=LICENSE [sdl2]=LICENSE.txt)
# Part of the cache key: raise it when a change here changes what a prefix holds.
CROSS_PREFIX_LAYOUT=1

CROSS_CACHE_DIR="${XDG_CACHE_HOME:-$HOME/.cache}/crush-and-shatter"
CROSS_DEB_SRC_FILE=/etc/apt/sources.list.d/crush-and-shatter-deb-src.sources

cross_fail() {
    echo "error: $*" >&2
    exit 1
}

# Runs a command as root: directly when we are root, otherwise through sudo.
cross_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        cross_fail "'$*' needs root, and sudo is not available"
    fi
}

# Runs a command while holding the lock file $1, so that builds started at the same time on
# this machine (the other target's, CI's) take turns at apt and at the shared cache.
cross_locked() {
    local lock_file=$1
    shift
    mkdir -p "$(dirname "$lock_file")"
    (
        flock 9
        "$@"
    ) 9>"$lock_file"
}

# The deb-src entries for the Debian archive and suites that the machine's own deb entries use,
# in deb822 form: every deb stanza of /etc/apt/sources.list.d/*.sources and every deb line of
# /etc/apt/sources.list whose suite belongs to this release (other vendors' entries are left
# out).
cross_deb_src_entries() {
    local codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    [ -n "$codename" ] || cross_fail "cannot tell the Debian release from /etc/os-release"
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] && [ "$file" != "$CROSS_DEB_SRC_FILE" ] || continue
        awk -v codename="$codename" '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && suites ~ ("(^| )" codename "(-[a-z]+)?( |$)")) {
                    print "Types: deb-src"
                    print "URIs: " uris
                    print "Suites: " suites
                    print "Components: " components
                    if (signed != "") print "Signed-By: " signed
                    print ""
                }
                types = uris = suites = components = signed = ""
            }
            /^[ \t]*$/ { flush(); next }
            /^#/ { next }
            /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0; next }
            /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0; next }
            /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0; next }
            /^Components:/ { sub(/^Components:[ \t]*/, ""); components = $0; next }
            /^Signed-By:/ { sub(/^Signed-By:[ \t]*/, ""); signed = $0; next }
            END { flush() }
        ' "$file"
    done
    if [ -f /etc/apt/sources.list ]; then
        awk -v codename="$codename" '
            $1 == "deb" {
                options = ""
                i = 2
                if ($2 ~ /^\[/) {
                    while (i <= NF && $i !~ /\]$/) { options = options " " $i; i++ }
                    options = options " " $i
                    i++
                }
                if ($(i + 1) !~ ("^" codename "(-[a-z]+)?$")) next
                print "Types: deb-src"
                print "URIs: " $i
                print "Suites: " $(i + 1)
                components = ""
                for (j = i + 2; j <= NF; j++) components = components (j > i + 2 ? " " : "") $j
                print "Components: " components
                if (match(options, /signed-by=[^] ]+/))
                    print "Signed-By: " substr(options, RSTART + 10, RLENGTH - 10)
                print ""
            }
        ' /etc/apt/sources.list
    fi
}

# Writes the deb-src entries (when they changed) and reads the package lists again, unless
# apt already knows every source package at its pinned version.
cross_ensure_deb_src() {
    local entries library missing=0
    entries=$(cross_deb_src_entries)
    [ -n "$entries" ] || cross_fail "no Debian deb entry found in /etc/apt to add deb-src for"
    if [ "$(cat "$CROSS_DEB_SRC_FILE" 2>/dev/null)" != "$entries" ]; then
        echo "Adding the Debian source entries in $CROSS_DEB_SRC_FILE" >&2
        printf '%s\n' "$entries" | cross_as_root tee "$CROSS_DEB_SRC_FILE" >/dev/null
        missing=1
    fi
    for library in "${CROSS_LIBRARIES[@]}"; do
        local known
        known=$(apt-cache showsrc "${CROSS_SOURCE_PACKAGE[$library]}" 2>/dev/null || true)
        if ! grep -qx "Version: ${CROSS_DEBIAN_VERSION[$library]}" <<<"$known"; then
            missing=1
        fi
    done
    if [ "$missing" -eq 1 ]; then
        echo "Reading the Debian package lists (apt-get update)" >&2
        cross_as_root apt-get update -qq || cross_fail "apt-get update failed"
    fi
}

# The .orig tarball of a library's source package, downloaded into the source cache once.
cross_orig_tarball() {
    local library=$1
    local package=${CROSS_SOURCE_PACKAGE[$library]}
    local upstream=${CROSS_DEBIAN_VERSION[$library]#*:}
    upstream=${upstream%-*}
    local found
    found=$(ls "$CROSS_CACHE_DIR/sources/${package}_${upstream}.orig.tar."* 2>/dev/null | head -1)
    [ -n "$found" ] || cross_fail "the source of ${CROSS_TITLE[$library]} is not in $CROSS_CACHE_DIR/sources"
    echo "$found"
}

cross_download_sources() {
    local library need=()
    mkdir -p "$CROSS_CACHE_DIR/sources"
    for library in "${CROSS_LIBRARIES[@]}"; do
        local upstream=${CROSS_DEBIAN_VERSION[$library]#*:}
        upstream=${upstream%-*}
        if ! ls "$CROSS_CACHE_DIR/sources/${CROSS_SOURCE_PACKAGE[$library]}_${upstream}.orig.tar."* \
            >/dev/null 2>&1; then
            need+=("${CROSS_SOURCE_PACKAGE[$library]}=${CROSS_DEBIAN_VERSION[$library]}")
        fi
    done
    [ ${#need[@]} -eq 0 ] && return 0
    cross_ensure_deb_src
    # As root, apt would warn that its unprivileged download user cannot write the cache.
    local sandbox=()
    [ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
    echo "Downloading the Debian sources: ${need[*]}" >&2
    (cd "$CROSS_CACHE_DIR/sources" &&
        apt-get source --download-only -qq "${sandbox[@]}" "${need[@]}") >&2 ||
        cross_fail "apt-get source --download-only ${need[*]} failed"
}

# Unpacks a library's .orig tarball into the folder $2 and prints the source folder.
cross_unpack() {
    local library=$1 into=$2
    local tarball
    tarball=$(cross_orig_tarball "$library")
    mkdir -p "$into/$library"
    tar -xf "$tarball" -C "$into/$library" || cross_fail "cannot unpack $tarball"
    local top
    top=$(find "$into/$library" -mindepth 1 -maxdepth 1 -type d | head -1)
    [ -n "$top" ] || cross_fail "$tarball holds no folder"
    echo "$top"
}

# The cache key: the libraries' versions, the target, its toolchain and its recipe.
cross_prefix_key() {
    local library
    {
        for library in "${CROSS_LIBRARIES[@]}"; do
            echo "$library ${CROSS_DEBIAN_VERSION[$library]}"
        done
        echo "target $CROSS_TARGET layout $CROSS_PREFIX_LAYOUT"
        target_toolchain_id
        sha256sum <"$CROSS_RECIPE"
    } | sha256sum | cut -c1-12
}

# Every text file in the prefix that names the folder it was built in ($1) names the folder
# it is moved to ($2) instead: pkg-config files, CMake packages, sdl2-config, libtool files.
cross_relocate() {
    local from=$1 to=$2
    grep -rlIF "$from" "$from" 2>/dev/null | while read -r file; do
        sed -i "s|$from|$to|g" "$file"
    done
}

# Builds every library of the target into a fresh folder, then renames it to the cached
# prefix, so that the prefix exists only once complete. Runs under the prefix's lock, so the
# folders a killed build of the same prefix left behind are swept away first.
cross_build_prefix() {
    local prefix=$1
    [ -d "$prefix" ] && return 0
    local stage="$prefix.partial-$$"
    local work="$CROSS_CACHE_DIR/work/${prefix##*/}-$$"
    local logs="$CROSS_CACHE_DIR/logs/$CROSS_TARGET"
    rm -rf "$prefix".partial-* "$CROSS_CACHE_DIR/work/${prefix##*/}"-*
    mkdir -p "$stage" "$work" "$logs"
    trap 'rm -rf "$stage" "$work"' EXIT

    local count=${#CROSS_LIBRARIES[@]} index=0 library started
    for library in "${CROSS_LIBRARIES[@]}"; do
        index=$((index + 1))
        local what="${CROSS_TITLE[$library]} ${CROSS_VERSION[$library]} for $TARGET_TITLE"
        local log="$logs/$library.log"
        echo "[$index/$count] $what ..." >&2
        started=$SECONDS
        local source
        source=$(cross_unpack "$library" "$work")
        # Run apart (not as a condition, which would switch off set -e inside), so that the
        # first failing step of a recipe fails the library.
        (cd "$source" && "build_$library" "$stage") >"$log" 2>&1 &
        if ! wait $!; then
            echo "----- the last lines of $log:" >&2
            tail -n 25 "$log" >&2
            cross_fail "building $what failed; the whole log is in $log"
        fi
        mkdir -p "$stage/share/licenses/$library"
        cp "$source/${CROSS_LICENSE[$library]}" "$stage/share/licenses/$library/" ||
            cross_fail "the licence of $what is not at $source/${CROSS_LICENSE[$library]}"
        echo "      done in $((SECONDS - started)) s (log: $log)" >&2
        rm -rf "${work:?}/$library"
    done

    {
        echo "Built by tools/cross/build-libs.sh $CROSS_TARGET"
        for library in "${CROSS_LIBRARIES[@]}"; do
            echo "${CROSS_SOURCE_PACKAGE[$library]} ${CROSS_DEBIAN_VERSION[$library]}"
        done
        target_toolchain_id
    } >"$stage/BUILD-INFO.txt"
    cross_relocate "$stage" "$prefix"
    mv -T "$stage" "$prefix"
    rm -rf "$work"
    trap - EXIT
}

# The whole sequence for the target whose recipe is loaded: toolchain packages, sources, the
# prefix in the cache (built unless it is there). Prints the prefix on standard output.
cross_build_libraries() {
    # The sources come as .tar.xz, .tar.gz and .tar.bz2.
    "$CROSS_TOOLS_DIR/../install-deps.sh" xz-utils bzip2 "${TARGET_PACKAGES[@]}" >&2
    local prefix
    prefix="$CROSS_CACHE_DIR/libs/$CROSS_TARGET-$(cross_prefix_key)"
    if [ ! -d "$prefix" ]; then
        cross_locked "$CROSS_CACHE_DIR/apt.lock" cross_download_sources
        local started=$SECONDS
        cross_locked "$prefix.lock" cross_build_prefix "$prefix"
        [ -d "$prefix" ] || cross_fail "the libraries for $TARGET_TITLE were not built"
        echo "The libraries for $TARGET_TITLE are in $prefix ($((SECONDS - started)) s)" >&2
    fi
    echo "$prefix"
}
