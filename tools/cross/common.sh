# The libraries of the cross targets, built from the Debian release's own source packages:
# sourced by build-libs.sh. Each target's recipe (tools/cross/<target>.sh) says how to build
# each library for it; this file holds the versions, the source download, the cache and the
# build sequence that every target shares.

# The libraries in build order (each may use those before it), with the Debian source package,
# the upstream version pinned and the name shown while building. The Debian revision is not
# pinned: the newest revision of that upstream version that the machine's Debian sources offer
# and serve is built (cross_fetch_sources), so that a point release or a security update that
# replaces a revision in the archive neither breaks the build nor is left out of it.
CROSS_LIBRARIES=(libogg libvorbis zlib libopenmpt sdl2)
declare -A CROSS_SOURCE_PACKAGE=([libogg]=libogg [libvorbis]=libvorbis [zlib]=zlib
                                 [libopenmpt]=libopenmpt [sdl2]=libsdl2)
declare -A CROSS_VERSION=([libogg]=1.3.5 [libvorbis]=1.3.7 [zlib]=1.2.13 [libopenmpt]=0.6.9
                          [sdl2]=2.26.5)
declare -A CROSS_TITLE=([libogg]=libogg [libvorbis]=libvorbis [zlib]=zlib
                        [libopenmpt]=libopenmpt [sdl2]=SDL2)
# The Debian version (epoch:upstream-revision) of each library's source package in use, filled
# in by cross_build_libraries from what cross_fetch_sources downloaded.
declare -A CROSS_DEBIAN_VERSION=()
# Each library's licence text in its source, installed as share/licenses/<library>/<file>, for
# the releases that contain the library.
declare -A CROSS_LICENSE=([libogg]=COPYING [libvorbis]=COPYING [zlib]=LICENSE
                          [libopenmpt]=LICENSE [sdl2]=LICENSE.txt)
# Debian's patches are applied when a source is unpacked, except those that only fit Debian's
# own packages, which are reversed again: libsdl2's no-libdir.patch makes sdl2-config name the
# build machine's multiarch folder (/usr/lib/<triplet>/libSDL2.a) for a static link instead of
# the prefix's library.
declare -A CROSS_PATCH_REVERSED=([sdl2]=no-libdir.patch)
# Part of the cache key: raise it when a change here changes what a prefix holds.
CROSS_PREFIX_LAYOUT=2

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

# The deb-src entries for the Debian archive and suites that the deb entries of the apt
# configuration folder $1 (/etc/apt) use, in deb822 form: every enabled deb stanza of
# sources.list.d/*.sources and every deb line of sources.list whose suites belong to the
# release $2 (bookworm, bookworm-updates, bookworm-security; other vendors' entries are left
# out). The security suite is one of them, so that its revisions are offered too.
cross_deb_src_entries() {
    local apt_dir=$1 codename=$2
    local file
    for file in "$apt_dir"/sources.list.d/*.sources; do
        [ -f "$file" ] && [ "${file##*/}" != "${CROSS_DEB_SRC_FILE##*/}" ] || continue
        awk -v codename="$codename" '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && enabled != "no" &&
                    suites ~ ("(^| )" codename "(-[a-z]+)?( |$)")) {
                    print "Types: deb-src"
                    print "URIs: " uris
                    print "Suites: " suites
                    print "Components: " components
                    if (signed != "") print "Signed-By: " signed
                    print ""
                }
                types = uris = suites = components = signed = enabled = ""
            }
            /^[ \t]*$/ { flush(); next }
            /^#/ { next }
            /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0; next }
            /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0; next }
            /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0; next }
            /^Components:/ { sub(/^Components:[ \t]*/, ""); components = $0; next }
            /^Signed-By:/ { sub(/^Signed-By:[ \t]*/, ""); signed = $0; next }
            /^Enabled:/ { sub(/^Enabled:[ \t]*/, ""); enabled = $0; next }
            END { flush() }
        ' "$file"
    done
    if [ -f "$apt_dir/sources.list" ]; then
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
        ' "$apt_dir/sources.list"
    fi
}

# Writes the deb-src entries for this machine's Debian release into CROSS_DEB_SRC_FILE. Succeeds
# only when the file was written, that is when apt's package lists must be read again.
cross_write_deb_src() {
    local codename entries
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    [ -n "$codename" ] || cross_fail "cannot tell the Debian release from /etc/os-release"
    entries=$(cross_deb_src_entries /etc/apt "$codename")
    [ -n "$entries" ] || cross_fail "no Debian deb entry found in /etc/apt to add deb-src for"
    [ "$(cat "$CROSS_DEB_SRC_FILE" 2>/dev/null)" != "$entries" ] || return 1
    echo "Adding the Debian source entries in $CROSS_DEB_SRC_FILE" >&2
    printf '%s\n' "$entries" | cross_as_root tee "$CROSS_DEB_SRC_FILE" >/dev/null
}

cross_update_lists() {
    echo "Reading the Debian package lists (apt-get update)" >&2
    cross_as_root apt-get update -qq >&2 || cross_fail "apt-get update failed"
}

# The Debian versions of the source package $1 whose upstream version is $2, newest first, read
# from `apt-cache showsrc` text on standard input; fails, saying what is offered, when there is
# none. The upstream part may carry Debian's repack suffix (zlib's 1:1.2.13.dfsg-1 is zlib
# 1.2.13), but not a longer version (1.2.13.1). dpkg orders them: the epoch first, then
# 1.2.13.dfsg-1~bpo11+1 < 1.2.13.dfsg-1 < 1.2.13.dfsg-1+deb12u1.
cross_offered_versions() {
    local package=$1 upstream=$2
    local all version base index newest=()
    all=$(awk -v package="$package" '
        /^Package:/ { current = $2 }
        /^Version:/ && current == package { print $2 }' | sort -u)
    [ -n "$all" ] || cross_fail "the machine's Debian sources have no source package $package"
    for version in $all; do
        base=${version#*:}
        base=${base%-*}
        [[ $base =~ ^"$upstream"([.+~](dfsg|ds|repack)[.0-9]*)?$ ]] || continue
        index=0
        while [ $index -lt ${#newest[@]} ] &&
            dpkg --compare-versions "${newest[$index]}" gt "$version"; do
            index=$((index + 1))
        done
        newest=("${newest[@]:0:index}" "$version" "${newest[@]:index}")
    done
    [ ${#newest[@]} -gt 0 ] ||
        cross_fail "the machine's Debian sources offer no $package $upstream, only ${all//$'\n'/, }"
    printf '%s\n' "${newest[@]}"
}

# Downloads the source package of a library into the source cache: the newest offered version
# of its pinned upstream version, or, when that cannot be downloaded (a mirror that lacks it,
# package lists older than the archive), the newest that can. apt checks every file, also one
# already in the cache, against the checksums of the signed package lists and fetches again
# whatever is missing, cut short or damaged. Prints "LIBRARY VERSION"; fails when nothing could
# be downloaded, saying why when $2 is 1 (the last try).
cross_fetch_library() {
    local library=$1 last_try=$2
    local package=${CROSS_SOURCE_PACKAGE[$library]} upstream=${CROSS_VERSION[$library]}
    local showsrc offered version output
    showsrc=$(apt-cache showsrc "$package" 2>/dev/null || true)
    if ! offered=$(cross_offered_versions "$package" "$upstream" <<<"$showsrc" 2>/dev/null); then
        # Only the last try says why (and fails): before it, the lists are read again.
        [ "$last_try" -eq 0 ] || cross_offered_versions "$package" "$upstream" <<<"$showsrc"
        return 1
    fi
    # As root, apt would warn that its unprivileged download user cannot write the cache.
    local sandbox=()
    [ "$(id -u)" -eq 0 ] && sandbox=(-o APT::Sandbox::User=root)
    local skipped=0
    for version in $offered; do
        if output=$(cd "$CROSS_CACHE_DIR/sources" &&
            apt-get source --download-only -qq "${sandbox[@]}" "$package=$version" 2>&1); then
            [ "$skipped" -eq 0 ] || echo "    taking $package $version instead" >&2
            echo "$library $version"
            return 0
        fi
        echo "warning: the source of $package $version is offered but could not be downloaded:" >&2
        sed 's/^/    /' <<<"$output" >&2
        skipped=1
    done
    return 1
}

# Downloads the source packages of every library (see cross_fetch_library) and prints a line
# "LIBRARY VERSION" for each. The package lists are read again once when the deb-src entries
# are new, or when a library's pinned upstream version is not offered or not served by them.
cross_fetch_sources() {
    local library updated=0
    mkdir -p "$CROSS_CACHE_DIR/sources"
    if cross_write_deb_src; then
        cross_update_lists
        updated=1
    fi
    for library in "${CROSS_LIBRARIES[@]}"; do
        cross_fetch_library "$library" "$updated" && continue
        if [ "$updated" -eq 0 ]; then
            cross_update_lists
            updated=1
            cross_fetch_library "$library" 1 && continue
        fi
        cross_fail "no source package of ${CROSS_TITLE[$library]} ${CROSS_VERSION[$library]}" \
            "could be downloaded from the Debian archive"
    done
}

# Unpacks a library's source package into the folder $2 with dpkg-source, which checks every
# file against the checksums in the .dsc and applies Debian's patches, then reverses the
# patches of CROSS_PATCH_REVERSED. Its messages go to the log $3 (among them that it cannot
# check the .dsc's signature without the Debian keyring; apt has checked the files against its
# signed lists when it downloaded them). Prints the source folder.
cross_unpack() {
    local library=$1 into=$2 log=$3
    local version=${CROSS_DEBIAN_VERSION[$library]}
    local dsc="$CROSS_CACHE_DIR/sources/${CROSS_SOURCE_PACKAGE[$library]}_${version#*:}.dsc"
    local source="$into/$library"
    dpkg-source --require-strong-checksums -x "$dsc" "$source" >>"$log" 2>&1 ||
        cross_fail "cannot unpack $dsc (see $log)"
    local patch
    for patch in ${CROSS_PATCH_REVERSED[$library]:-}; do
        patch -d "$source" -R -p1 --no-backup-if-mismatch <"$source/debian/patches/$patch" \
            >>"$log" 2>&1 || cross_fail "cannot reverse Debian's $patch in $source (see $log)"
    done
    echo "$source"
}

# The cache key: the exact Debian version of each library's source (a new revision builds
# anew), the target, its toolchain and its recipe.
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
        : >"$log"
        source=$(cross_unpack "$library" "$work" "$log")
        # Run apart (not as a condition, which would switch off set -e inside), so that the
        # first failing step of a recipe fails the library.
        (cd "$source" && "build_$library" "$stage") >>"$log" 2>&1 &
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

# The whole sequence for the target whose recipe is loaded: toolchain packages, sources (their
# versions make the cache key), the prefix in the cache (built unless it is there). Prints the
# prefix on standard output.
cross_build_libraries() {
    # dpkg-source unpacks the sources (.tar.xz, .tar.gz and .tar.bz2) and applies their patches.
    "$CROSS_TOOLS_DIR/../install-deps.sh" dpkg-dev patch xz-utils bzip2 \
        "${TARGET_PACKAGES[@]}" >&2
    local fetched library version prefix
    fetched=$(cross_locked "$CROSS_CACHE_DIR/apt.lock" cross_fetch_sources)
    while read -r library version; do
        CROSS_DEBIAN_VERSION[$library]=$version
    done <<<"$fetched"
    prefix="$CROSS_CACHE_DIR/libs/$CROSS_TARGET-$(cross_prefix_key)"
    if [ ! -d "$prefix" ]; then
        local started=$SECONDS
        cross_locked "$prefix.lock" cross_build_prefix "$prefix"
        [ -d "$prefix" ] || cross_fail "the libraries for $TARGET_TITLE were not built"
        echo "The libraries for $TARGET_TITLE are in $prefix ($((SECONDS - started)) s)" >&2
    fi
    echo "$prefix"
}
