# Recipe of tools/cross/build-libs.sh for the browser: Debian's Emscripten (emcc), static
# WebAssembly libraries only. Sourced after common.sh; each build_<library> runs in the
# library's unpacked source folder and installs into the prefix $1. Nothing comes from emcc's
# own "ports", which would download.

TARGET_TITLE="the browser (WebAssembly)"
TARGET_PACKAGES=(emscripten binaryen nodejs cmake make pkg-config)

# Debian's emcc runs its JavaScript tools with the system node, which finds the modules that
# Debian installs (acorn) only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs

# The versions of Emscripten and of the LLVM and Binaryen it drives.
target_toolchain_id() {
    dpkg-query -W -f='${Package} ${Version}\n' emscripten binaryen clang-14 lld-14
}

# The configure scripts find only what the prefix holds, never the build machine's libraries
# (emconfigure points pkg-config at Emscripten's own folders, plus EM_PKG_CONFIG_PATH).
web_configure() {
    local prefix=$1
    shift
    EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig" \
        emconfigure ./configure --host=wasm32 --prefix="$prefix" \
        --disable-shared --enable-static CFLAGS="-O2" CXXFLAGS="-O2" \
        CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" "$@"
}

build_libogg() {
    web_configure "$1" && emmake make -j"$JOBS" && emmake make install
}

build_libvorbis() {
    web_configure "$1" --with-ogg="$1" --disable-docs --disable-examples --disable-oggtest &&
        emmake make -j"$JOBS" && emmake make install
}

build_zlib() {
    CFLAGS="-O2" emconfigure ./configure --static --prefix="$1" &&
        emmake make -j"$JOBS" libz.a && emmake make install
}

# libopenmpt reports a file it cannot read by throwing inside its C interface, which catches it:
# compiled with exception support, or each such throw would abort the program.
build_libopenmpt() {
    web_configure "$1" CXXFLAGS="-O2 -fexceptions" --without-mpg123 --without-portaudio \
        --without-portaudiocpp --without-pulseaudio --without-sndfile --without-flac \
        --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc &&
        emmake make -j"$JOBS" && emmake make install
}

# Only the parts of SDL that the program uses in the browser: video through the window surface,
# events, timers, audio; the rest (renderers, OpenGL, joysticks and the like) would only lengthen
# the build, whose configure step already runs a compile for each of its many checks.
build_sdl2() {
    emcmake cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$1" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_RENDER=OFF -DSDL_OPENGL=OFF \
        -DSDL_OPENGLES=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
        -DSDL_POWER=OFF -DSDL_LOADSO=OFF -DSDL_FILESYSTEM=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF &&
        cmake --build build -j"$JOBS" && cmake --install build
}
