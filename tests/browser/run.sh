#!/usr/bin/env bash
# The browser test of make test-web: the site served on 127.0.0.1 as make serve-web serves it
# (on a free port), headless Chromium driven through its DevTools protocol by browser_test.mjs,
# the screenshots checked by the native build's tools; then the sizes of the download. The
# screenshots of a failed run are kept and named; a screenshot of the whole page during the
# cracktro is written to PAGE_SHOT.
# Usage: run.sh SITE_DIR NATIVE_BUILD_DIR PAGE_SHOT
set -euo pipefail
site=$(cd "$1" && pwd)
native=$(cd "$2" && pwd)
page_shot=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/crush-browser-XXXXXX")

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site" >"$work/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
    sleep 0.1
done

if ! node "$here/browser_test.mjs" "http://127.0.0.1:$port/" "$native" "$work" "$page_shot"; then
    echo "The browser test failed; its screenshots are in $work"
    exit 1
fi
rm -rf "$work"

gzipped() { gzip -9 -c "$site/$1" | wc -c; }
echo "Download: crush-and-shatter.wasm $(stat -c %s "$site/crush-and-shatter.wasm") bytes" \
     "($(gzipped crush-and-shatter.wasm) gzip-compressed), crush-and-shatter.js" \
     "$(stat -c %s "$site/crush-and-shatter.js") ($(gzipped crush-and-shatter.js))," \
     "interface.qar $(stat -c %s "$site/interface.qar"), music.qar $(stat -c %s "$site/music.qar")"
