#!/usr/bin/env bash
# The packer of the Windows release under Wine: qar.exe packs a folder of files (one of them
# under a name of its own, one empty, one large and incompressible), lists, verifies and
# extracts the archive, and every file comes back byte for byte; packing again over the
# archive replaces it, as the README's steps for your own music do.
# Usage: qar_round_trip.sh WINDOWS_BUILD_DIR QAR_EXE
set -euo pipefail
windows_build=$(cd "$1" && pwd)
qar=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
source "$(dirname "$0")/wine_session.sh"

work=$(mktemp -d)
trap 'stop_wine; rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
prepare_wine

mkdir -p "$work/in" "$work/out"
printf 'Crush and Shatter\r\n' >"$work/in/notes.txt"
: >"$work/in/empty.bin"
head -c 3000000 /dev/urandom >"$work/in/noise.bin"
for i in $(seq 2000); do echo "line $i of a text that packs well"; done >"$work/in/text.txt"
cd "$work"

# Windows paths with backslashes, as a person types them in a Command Prompt.
wine "$qar" pack test.qar 'in\notes.txt' 'in\empty.bin' 'renamed.bin=in\noise.bin' \
    'in\text.txt' >pack.log 2>&1 || fail "qar.exe pack: $(cat pack.log)"
wine "$qar" list test.qar >list.log 2>&1 || fail "qar.exe list: $(cat list.log)"
names=$(awk '{ print $1 }' list.log | tr -d '\r' | sort | xargs)
[ "$names" = "empty.bin notes.txt renamed.bin text.txt" ] ||
    fail "qar.exe list shows '$names'; its output: $(cat list.log)"
wine "$qar" verify test.qar >verify.log 2>&1 || fail "qar.exe verify: $(cat verify.log)"
wine "$qar" extract test.qar -C out >extract.log 2>&1 || fail "qar.exe extract: $(cat extract.log)"
for file in notes.txt empty.bin text.txt; do
    cmp "in/$file" "out/$file" || fail "$file did not come back byte for byte"
done
cmp in/noise.bin out/renamed.bin || fail "renamed.bin did not come back byte for byte"

# Packing again over the archive replaces it whole.
wine "$qar" pack test.qar 'in\notes.txt' >repack.log 2>&1 || fail "qar.exe pack again: $(cat repack.log)"
wine "$qar" list test.qar >list-again.log 2>&1 || fail "qar.exe list again: $(cat list-again.log)"
[ "$(awk '{ print $1 }' list-again.log | tr -d '\r' | xargs)" = notes.txt ] ||
    fail "packing again did not replace the archive: $(cat list-again.log)"
[ ! -e test.qar.partial ] || fail "a half-written archive was left beside it"
echo "qar.exe under Wine: pack, list, verify, extract round-trip 4 files byte for byte; packing again replaces the archive"
