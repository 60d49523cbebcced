# What both cross builds (Windows and the browser) share:
#   CAS_CROSS_PREFIX     the libraries that `tools/cross/build-libs.sh TARGET` built (SDL2,
#                        libopenmpt, libvorbis, libogg, zlib), searched first and read through
#                        their own pkg-config files, with the libraries' dependencies for static
#                        links;
#   CAS_HOST_BUILD_DIR   a native build folder whose tools have made the assets and both
#                        archives: a cross build uses those, byte for byte, and runs no tool.

set(CAS_CROSS_PREFIX "" CACHE PATH "The cross libraries' prefix (tools/cross/build-libs.sh)")
set(CAS_HOST_BUILD_DIR "" CACHE PATH "A native build folder holding the built assets")
if(NOT IS_DIRECTORY "${CAS_CROSS_PREFIX}/lib/pkgconfig")
    message(FATAL_ERROR "CAS_CROSS_PREFIX must name the prefix of tools/cross/build-libs.sh")
endif()
if(NOT EXISTS "${CAS_HOST_BUILD_DIR}/interface.qar")
    message(FATAL_ERROR "CAS_HOST_BUILD_DIR must name a native build folder with its archives")
endif()

# Another prefix (the libraries built again, for other versions or another recipe) is searched
# anew: what pkg-config and the library searches found in the previous one is forgotten.
if(NOT CAS_CROSS_PREFIX STREQUAL CAS_CROSS_PREFIX_SEARCHED)
    get_cmake_property(cached CACHE_VARIABLES)
    foreach(variable IN LISTS cached)
        if(variable MATCHES "^(__pkg_config_checked_|pkgcfg_lib_|ZLIB_|SDL2_DIR$)")
            unset(${variable} CACHE)
        endif()
    endforeach()
    set(CAS_CROSS_PREFIX_SEARCHED ${CAS_CROSS_PREFIX} CACHE INTERNAL "the prefix searched last")
endif()

# Libraries and headers are looked for in the prefix first, then in the toolchain's own
# sysroot; the pkg-config files read are the prefix's. stb is header-only (Debian's
# libstb-dev): its file names only its headers here.
list(PREPEND CMAKE_FIND_ROOT_PATH ${CAS_CROSS_PREFIX})
file(WRITE ${CMAKE_BINARY_DIR}/header-only-pkgconfig/stb.pc
     "Name: stb\nDescription: single-file libraries, headers only\nVersion: 0\n"
     "Cflags: -I/usr/include/stb\n")
set(ENV{PKG_CONFIG_LIBDIR}
    ${CAS_CROSS_PREFIX}/lib/pkgconfig:${CMAKE_BINARY_DIR}/header-only-pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)
