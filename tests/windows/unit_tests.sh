#!/usr/bin/env bash
# Runs every GoogleTest executable of the Windows build under Wine, each whole in one process,
# in the build folder beside the archives (as the native build's tests run), with SDL's dummy
# audio driver in place of a sound card. Prints each executable's result and fails if any test
# failed.
# Usage: unit_tests.sh WINDOWS_BUILD_DIR
set -euo pipefail
windows_build=$(cd "$1" && pwd)
source "$(dirname "$0")/wine_session.sh"

list="$windows_build/test-executables.txt"
[ -s "$list" ] || { echo "FAIL: no test executables listed in $list" >&2; exit 1; }
prepare_wine
trap stop_wine EXIT
cd "$windows_build"

passed=0 failed=0 failures=()
while IFS= read -r executable; do
    [ -n "$executable" ] || continue
    name=$(basename "$executable" .exe)
    log="$windows_build/Testing/$name.log"
    mkdir -p "$(dirname "$log")"
    started=$SECONDS
    status=0
    SDL_AUDIODRIVER=dummy wine "$executable" --gtest_brief=1 >"$log" 2>&1 || status=$?
    # Windows programs end their lines with CR LF.
    ran_ok=$(tr -d '\r' <"$log" | sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' | tail -1)
    ran_bad=$(tr -d '\r' <"$log" | grep -cE '^\[  FAILED  \] [^ ]+ \([0-9]+ ms\)$' || true)
    ran_ok=${ran_ok:-0} ran_bad=${ran_bad:-0}
    if [ "$status" -ne 0 ] && [ "$ran_bad" -eq 0 ]; then
        ran_bad=1 # it ended before its tests could report
    fi
    passed=$((passed + ran_ok)) failed=$((failed + ran_bad))
    if [ "$status" -eq 0 ]; then
        echo "$name.exe: $ran_ok tests passed under Wine ($((SECONDS - started)) s)"
    else
        echo "$name.exe: FAILED with status $status, $ran_bad failed, $ran_ok passed; log: $log"
        tr -d '\r' <"$log" | grep -E '^\[  FAILED  \]|Failure$' | head -n 20 || tail -n 20 "$log"
        failures+=("$name")
    fi
done <"$list"

echo "Windows unit and headless tests under Wine: $passed passed, $failed failed"
[ ${#failures[@]} -eq 0 ]
