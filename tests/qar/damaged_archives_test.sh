#!/usr/bin/env bash
# The tools that read a user's archive, run over damaged archives made from a good one by
# damaged-archives: qar list, verify and extract, and the contact sheet; then qar pack on a
# file too large for an entry and on an endless one. Each run has 512 MB of address space and
# 10 s; it must end by itself with status 0, 1 or 2, never by a signal (an uncaught
# std::bad_alloc, an abort) and never by the timeout. The good archive must pass.
# Under AddressSanitizer, whose shadow memory needs far more address space, the limit is on
# single allocations instead, and its slower runs have 60 s each.
# Usage: damaged_archives_test.sh QAR CONTACT_SHEET DAMAGED_ARCHIVES INTERFACE_QAR [SANITIZER]
set -euo pipefail
qar=$1 contact_sheet=$2 damaged_archives=$3 interface=$4 sanitizer=${5:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$damaged_archives" "$interface" "$work/corpus" >/dev/null

if [ "$sanitizer" = address ]; then
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}max_allocation_size_mb=512:exitcode=99"
    limit=unlimited
    seconds=60
else
    limit=524288
    seconds=10
fi

# Runs the command limited; prints its exit status.
limited() {
    local status=0
    (ulimit -v "$limit" && exec timeout "$seconds" "$@") >"$work/out" 2>"$work/err" || status=$?
    echo "$status"
}

failures=0
runs=0
for archive in "$work"/corpus/*.qar; do
    name=$(basename "$archive" .qar)
    for command in list verify extract sheet; do
        case $command in
            sheet) status=$(limited "$contact_sheet" "$work/sheet.png" "$archive") ;;
            extract) status=$(limited "$qar" extract "$archive" -C "$work/extracted") ;;
            *) status=$(limited "$qar" "$command" "$archive") ;;
        esac
        rm -rf "$work/extracted"
        runs=$((runs + 1))
        if [ "$name" = good ] && [ "$status" != 0 ]; then
            echo "FAIL: $command on the good archive: status $status: $(head -c 300 "$work/err")"
            failures=$((failures + 1))
        elif [ "$status" -gt 2 ]; then
            case $status in
                124) what="did not end within $seconds s" ;;
                99) what="AddressSanitizer found an error" ;;
                *) what="ended with status $status" ;;
            esac
            echo "FAIL: $command on $name $what: $(head -c 300 "$work/err")"
            failures=$((failures + 1))
        fi
    done
done
# Packing a file too large for an entry, or an endless one, is refused without holding it.
truncate -s 1G "$work/huge.bin"
for source in "$work/huge.bin" /dev/zero; do
    status=$(limited "$qar" pack "$work/packed.qar" "entry=$source")
    runs=$((runs + 1))
    if [ "$status" != 1 ] || ! grep -q "larger than 256 MiB" "$work/err"; then
        echo "FAIL: packing $source: status $status: $(head -c 300 "$work/err")"
        failures=$((failures + 1))
    fi
done

[ "$failures" = 0 ] || exit 1
echo "$runs runs over $(ls "$work/corpus" | wc -l) archives and two huge files: every one ended with status 0, 1 or 2"
