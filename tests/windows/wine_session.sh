# Sourced by the Windows tests: Wine with a prefix of the Windows build's own (made on first
# use), its messages silenced, and one Wine server kept running for all the programs a test
# starts. The sourcing script sets `windows_build`, the Windows build folder (absolute).
#
# Wine shows the whole Linux file system as drive Z:, and a path written /like/this means the
# current drive's root: the tests run on Z: (in the build folder) and Windows' temporary folder
# is put on Z: too, so that paths compiled into the tests and paths below a temporary folder
# name the same files as on Linux.

export WINEPREFIX="$windows_build/wine-prefix"
export WINEDEBUG=-all
# No offers to install Wine's .NET and browser engine replacements into the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
wine_temp="$windows_build/wine-temp"

# Makes the prefix once: Wine's start-up files and the temporary folder on drive Z:.
prepare_wine() {
    mkdir -p "$wine_temp"
    if [ ! -f "$WINEPREFIX/.crush-ready" ]; then
        rm -rf "$WINEPREFIX"
        wine wineboot --init >/dev/null 2>&1 || { echo "FAIL: Wine could not make its prefix" >&2; return 1; }
        local name
        for name in TEMP TMP; do
            wine reg add 'HKCU\Environment' /v "$name" /t REG_SZ /d "Z:${wine_temp//\//\\}" /f \
                >/dev/null 2>&1
        done
        wineserver -w
        touch "$WINEPREFIX/.crush-ready"
    fi
    # One server for every program the tests start, ended by stop_wine.
    wineserver -p
}

stop_wine() {
    wineserver -k 2>/dev/null || true
}
