# Recipe of tools/cross/build-libs.sh for Windows x64: Debian's MinGW-w64 cross compilers
# (posix threads), static libraries only. Sourced after common.sh; each build_<library> runs in
# the library's unpacked source folder and installs into the prefix $1.

TARGET_TITLE="Windows x64"
TARGET_PACKAGES=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix
                 binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev cmake make pkg-config)

WINDOWS_HOST=x86_64-w64-mingw32
WINDOWS_CC=$WINDOWS_HOST-gcc-posix
WINDOWS_CXX=$WINDOWS_HOST-g++-posix

# The versions of the compilers, binutils and the MinGW-w64 headers and runtime.
target_toolchain_id() {
    dpkg-query -W -f='${Package} ${Version}\n' gcc-mingw-w64-x86-64-posix \
        g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
}

# The configure scripts find only what the prefix holds, never the build machine's libraries.
windows_configure() {
    local prefix=$1
    shift
    PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH="" \
        ./configure --host=$WINDOWS_HOST --prefix="$prefix" --disable-shared --enable-static \
        CC=$WINDOWS_CC CXX=$WINDOWS_CXX CFLAGS="-O2" CXXFLAGS="-O2" \
        CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" "$@"
}

build_libogg() {
    windows_configure "$1"
    make -j"$JOBS"
    make install
}

build_libvorbis() {
    windows_configure "$1" --with-ogg="$1" --disable-docs --disable-examples --disable-oggtest
    make -j"$JOBS"
    make install
}

build_zlib() {
    CHOST=$WINDOWS_HOST CC=$WINDOWS_CC AR=$WINDOWS_HOST-ar RANLIB=$WINDOWS_HOST-ranlib \
        CFLAGS="-O2" ./configure --static --prefix="$1"
    make -j"$JOBS" libz.a
    make install
}

build_libopenmpt() {
    windows_configure "$1" --without-mpg123 --without-portaudio --without-portaudiocpp \
        --without-pulseaudio --without-sndfile --without-flac --disable-openmpt123 \
        --disable-examples --disable-tests --disable-doxygen-doc
    make -j"$JOBS"
    make install
}

# The program uses SDL's video, events, rendering and audio: joysticks, haptics, sensors and
# power reporting are left out, which also shortens the build.
build_sdl2() {
    cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE="$CROSS_TOOLS_DIR/windows-x64.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$1" \
        -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF
    cmake --build build -j"$JOBS"
    cmake --install build
}
