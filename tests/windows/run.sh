#!/usr/bin/env bash
# The Windows build's tests under Wine (make test-windows): every GoogleTest executable of the
# build, the packer's round trip and the unzipped release in a real window on Xvfb. Ends with
# the line "windows: N passed, N failed", every test of the executables counted.
# Usage: run.sh WINDOWS_BUILD_DIR NATIVE_BUILD_DIR
set -uo pipefail
windows_build=$1 native_build=$2
here=$(dirname "$0")
passed=0 failed=0

# A test script counts as one test.
run_part() {
    local started=$SECONDS
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $*"
    fi
    echo "  ($((SECONDS - started)) s)"
}

summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
"$here/unit_tests.sh" "$windows_build" | tee "$summary"
counts=$(sed -n 's/.*: \([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' "$summary" | tail -1)
if [ -n "$counts" ]; then
    passed=$((passed + ${counts% *})) failed=$((failed + ${counts#* }))
else
    failed=$((failed + 1))
fi

run_part "$here/qar_round_trip.sh" "$windows_build" \
    "$windows_build/tools/windows-release/crush-and-shatter-windows-x64/qar.exe"
for mode in run cancel missing; do
    run_part "$here/window_test.sh" "$windows_build" "$native_build/tests/window/frame-check" "$mode"
done

echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
