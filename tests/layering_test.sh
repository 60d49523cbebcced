#!/usr/bin/env bash
# The folder is the layer: only src/platform and src/audio include SDL, only src/audio the
# audio codecs, and only src/platform and the entry beside the layers (src/*.cpp) ask which
# system they are built for. Prints every line that breaks a rule and fails if there is one.
set -u
src=$1
status=0
while IFS= read -r line; do
    echo "SDL outside the platform and audio layers: $line"
    status=1
done < <(grep -rnE '#include\s*[<"](SDL2?/|SDL[_a-z]*\.h)' "$src" \
             --include='*.h' --include='*.cpp' | grep -vE "^$src/(platform|audio)/")
while IFS= read -r line; do
    echo "audio codec outside the audio layer: $line"
    status=1
done < <(grep -rnE '#include\s*[<"](libopenmpt|vorbis/)' "$src" \
             --include='*.h' --include='*.cpp' | grep -vE "^$src/audio/")
while IFS= read -r line; do
    echo "a question of the target system outside the platform layer and the entry: $line"
    status=1
done < <(grep -rnE '^\s*#\s*(if|elif).*(_WIN32|_WIN64|_MSC_VER|__MINGW|__EMSCRIPTEN__|__linux__|__APPLE__|__unix__)' \
             "$src" --include='*.h' --include='*.cpp' |
             grep -vE "^$src/(platform/|[^/]+\.cpp:)")
exit $status
