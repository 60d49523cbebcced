# What the browser build (make web, make test-web) needs besides Emscripten's own toolchain:
#   CAS_CROSS_PREFIX     the libraries built by `tools/cross/build-libs.sh web` (SDL2,
#                        libopenmpt, libvorbis, libogg, zlib), static WebAssembly;
#   CAS_HOST_BUILD_DIR   a native build folder whose tools have made the fonts and both archives:
#                        the page serves those archives byte for byte, the tests read them there,
#                        and the browser build runs no tool of its own.
# GoogleTest is compiled from Debian's own sources (package googletest). Nothing comes from
# Emscripten's "ports", which would download.

set(CAS_CROSS_PREFIX "" CACHE PATH "The browser libraries' prefix (tools/cross/build-libs.sh web)")
set(CAS_HOST_BUILD_DIR "" CACHE PATH "A native build folder holding the built archives")
if(NOT IS_DIRECTORY "${CAS_CROSS_PREFIX}/lib/pkgconfig")
    message(FATAL_ERROR "CAS_CROSS_PREFIX must name the prefix of tools/cross/build-libs.sh web")
endif()
if(NOT EXISTS "${CAS_HOST_BUILD_DIR}/interface.qar")
    message(FATAL_ERROR "CAS_HOST_BUILD_DIR must name a native build folder with its archives")
endif()

# Another prefix (the libraries built again, for other versions or another recipe) is searched
# anew: what pkg-config and the library searches found in the previous one is forgotten.
if(NOT CAS_CROSS_PREFIX STREQUAL CAS_CROSS_PREFIX_SEARCHED)
    get_cmake_property(cached CACHE_VARIABLES)
    foreach(variable IN LISTS cached)
        if(variable MATCHES "^(__pkg_config_checked_|pkgcfg_lib_|ZLIB_)")
            unset(${variable} CACHE)
        endif()
    endforeach()
    set(CAS_CROSS_PREFIX_SEARCHED ${CAS_CROSS_PREFIX} CACHE INTERNAL "the prefix searched last")
endif()

# Libraries and headers are looked for in the prefix first, then in Emscripten's sysroot; the
# pkg-config files read are the prefix's, with the libraries' own dependencies for static
# links. stb is header-only (Debian's libstb-dev): its file names only its headers here.
list(PREPEND CMAKE_FIND_ROOT_PATH ${CAS_CROSS_PREFIX})
file(WRITE ${CMAKE_BINARY_DIR}/header-only-pkgconfig/stb.pc
     "Name: stb\nDescription: single-file libraries, headers only\nVersion: 0\n"
     "Cflags: -I/usr/include/stb\n")
set(ENV{PKG_CONFIG_LIBDIR}
    ${CAS_CROSS_PREFIX}/lib/pkgconfig:${CMAKE_BINARY_DIR}/header-only-pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)

# libopenmpt throws and catches inside its C interface (our own code throws nothing), so every
# program links with exception catching; memory grows as the archives and tracks are loaded.
# SDL's audio calls two functions of Emscripten's runtime from its JavaScript, where the linker
# cannot see them: they are kept by name, from a file of arguments, since their names begin
# with a $ that the build tools would take for their own.
file(WRITE ${CMAKE_BINARY_DIR}/sdl-runtime-functions.rsp
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=$autoResumeAudioContext,$dynCall\n")
add_link_options(-sDISABLE_EXCEPTION_CATCHING=0 -sALLOW_MEMORY_GROWTH=1
                 @${CMAKE_BINARY_DIR}/sdl-runtime-functions.rsp)

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# The test executables run under node on the machine's real files (NODERAWFS): the archives
# in the native build folder, the golden pictures at their source paths. This node fetches the
# .wasm with `fetch` when it has one, which cannot read a file path: it runs without it.
set(CAS_NODE node --no-experimental-fetch)
function(cas_node_test_executable target)
    target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
endfunction()
