#!/usr/bin/env bash
# The Debian sources of the cross libraries (tools/cross/common.sh), on saved apt texts:
# - which versions of a pinned upstream version the source lists offer, newest first, and which
#   of them is downloaded: the first that the archive serves. showsrc.txt is
#   `apt-cache showsrc zlib libsdl2` saved on bookworm with its updates and security suites,
#   then stanzas as other suites list them: newer and older upstream versions, a backport, a
#   security revision, a version without zlib's epoch, and a longer upstream version that
#   begins with the pinned one;
# - the deb-src entries written for a machine's deb entries, in both forms of apt's
#   configuration, the security suite among them.
# Usage: sources_test.sh TOOLS_CROSS_DIR
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../tools/cross/common.sh
. "$1/common.sh"
status=0
fail() {
    echo "FAIL: $*"
    status=1
}

# package|pinned upstream version|the versions offered, newest first
while IFS='|' read -r package upstream expected; do
    actual=$(cross_offered_versions "$package" "$upstream" <"$here/showsrc.txt" | xargs)
    [ "$actual" = "$expected" ] || fail "$package $upstream: expected '$expected', got '$actual'"
done <<'CASES'
zlib|1.2.13|1:1.2.13.dfsg-1+deb12u1 1:1.2.13.dfsg-1 1:1.2.13.dfsg-1~bpo11+1 1.2.13.dfsg-7
zlib|1.3|1:1.3.dfsg-3.1
libsdl2|2.26.5|2.26.5+dfsg-1+deb12u1 2.26.5+dfsg-1
libsdl2|2.0.14|2.0.14+dfsg2-3+deb11u1
CASES

# package|pinned upstream version|what the error says when none is offered
while IFS='|' read -r package upstream message; do
    if output=$(cross_offered_versions "$package" "$upstream" <"$here/showsrc.txt" 2>&1); then
        fail "$package $upstream: expected an error, got '$output'"
    elif [[ $output != "error: $message" ]]; then
        fail "$package $upstream: expected the error '$message', got '$output'"
    fi
done <<'CASES'
zlib|1.2.12|the machine's Debian sources offer no zlib 1.2.12, only 1.2.13.dfsg-7, 1:1.2.11.dfsg-2+deb11u2, 1:1.2.13.1.dfsg-1, 1:1.2.13.dfsg-1, 1:1.2.13.dfsg-1+deb12u1, 1:1.2.13.dfsg-1~bpo11+1, 1:1.3.dfsg-3.1
libsdl2|1.2.13|the machine's Debian sources offer no libsdl2 1.2.13, only 2.0.14+dfsg2-3+deb11u1, 2.26.5+dfsg-1, 2.26.5+dfsg-1+deb12u1, 2.30.0+dfsg-1
libopenmpt|0.6.9|the machine's Debian sources have no source package libopenmpt
CASES

# The download: the newest offered version that the archive serves, older ones tried in turn.
# apt-cache answers with showsrc.txt; apt-get serves only the versions in $SERVED.
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
mkdir "$stubs/sources"
printf '#!/bin/sh\ncat "%s"\n' "$here/showsrc.txt" >"$stubs/apt-cache"
cat >"$stubs/apt-get" <<'STUB'
#!/bin/sh
# apt-get source --download-only [OPTION...] PACKAGE=VERSION
for request; do :; done
case " $SERVED " in *" ${request#*=} "*) exit 0 ;; esac
echo "E: Failed to fetch $request  404  Not Found" >&2
exit 100
STUB
chmod +x "$stubs/apt-cache" "$stubs/apt-get"
CROSS_CACHE_DIR=$stubs
CROSS_VERSION[zlib]=1.2.13
# the versions served|what is printed
while IFS='|' read -r served expected; do
    actual=$(export PATH="$stubs:$PATH" SERVED="$served" && cross_fetch_library zlib 1 2>/dev/null)
    [ "$actual" = "$expected" ] || fail "served '$served': expected '$expected', got '$actual'"
done <<'CASES'
1:1.2.13.dfsg-1 1:1.2.13.dfsg-1+deb12u1|zlib 1:1.2.13.dfsg-1+deb12u1
1:1.2.13.dfsg-1~bpo11+1 1:1.2.13.dfsg-1 1:1.3.dfsg-3.1|zlib 1:1.2.13.dfsg-1
1:1.3.dfsg-3.1|
CASES

# The deb822 form: Debian's stanzas (the disabled one left out), not another vendor's, nor the
# file this script writes itself.
expected='Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'
actual=$(cross_deb_src_entries "$here/apt-deb822" bookworm)
[ "$actual" = "$expected" ] ||
    fail "deb-src entries for apt-deb822:$(diff <(echo "$expected") <(echo "$actual"))"

# The one-line form: this release's deb lines with their signing key, not a CD, another
# vendor's suite or another release.
expected='Types: deb-src
URIs: http://deb.debian.org/debian/
Suites: bookworm
Components: main non-free-firmware

Types: deb-src
URIs: http://security.debian.org/debian-security
Suites: bookworm-security
Components: main non-free-firmware
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian/
Suites: bookworm-updates
Components: main non-free-firmware'
actual=$(cross_deb_src_entries "$here/apt-one-line" bookworm)
[ "$actual" = "$expected" ] ||
    fail "deb-src entries for apt-one-line:$(diff <(echo "$expected") <(echo "$actual"))"
exit $status
