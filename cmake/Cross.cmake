# What a cross build (Windows x64 with MinGW-w64) needs besides its toolchain file:
#   CAS_CROSS_PREFIX     the libraries built by tools/cross/build-libs.sh (SDL2, libopenmpt,
#                        libvorbis, libogg, zlib), linked statically;
#   CAS_HOST_BUILD_DIR   a native build folder whose asset tools have made the assets and both
#                        archives: the cross build uses those, byte for byte, and runs no tool.
# GoogleTest is compiled from Debian's own sources (package googletest) with the cross compiler.

set(CAS_CROSS_PREFIX "" CACHE PATH "The cross libraries' prefix (tools/cross/build-libs.sh)")
set(CAS_HOST_BUILD_DIR "" CACHE PATH "A native build folder holding the built assets")
if(NOT IS_DIRECTORY "${CAS_CROSS_PREFIX}/lib/pkgconfig")
    message(FATAL_ERROR "CAS_CROSS_PREFIX must name the prefix of tools/cross/build-libs.sh")
endif()
if(NOT EXISTS "${CAS_HOST_BUILD_DIR}/interface.qar")
    message(FATAL_ERROR "CAS_HOST_BUILD_DIR must name a native build folder with its archives")
endif()

# Libraries and headers are looked for in the prefix first, then in the MinGW sysroot; the
# pkg-config files read are the prefix's, with the libraries' own dependencies for static links.
# stb is header-only (Debian's libstb-dev): its file names only its headers here.
list(PREPEND CMAKE_FIND_ROOT_PATH ${CAS_CROSS_PREFIX})
file(WRITE ${CMAKE_BINARY_DIR}/header-only-pkgconfig/stb.pc
     "Name: stb\nDescription: single-file libraries, headers only\nVersion: 0\n"
     "Cflags: -I/usr/include/stb\n")
set(ENV{PKG_CONFIG_LIBDIR}
    ${CAS_CROSS_PREFIX}/lib/pkgconfig:${CMAKE_BINARY_DIR}/header-only-pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(PKG_CONFIG_ARGN --static)

# Every executable carries the C and C++ runtimes and winpthread, so that it runs on a Windows
# with nothing installed.
add_link_options(-static)

# SDL2 through its CMake package: the static library with the Windows libraries it needs, and
# without SDL2main and the GUI flag that its pkg-config file adds to every program.
find_package(SDL2 REQUIRED CONFIG)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2-static)

set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# The test executables cannot run on the build machine: their tests are not listed at build
# time, and test-windows runs each executable whole under Wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# Writes `file`: one line for each GoogleTest executable of the build, its path.
function(cas_list_test_executables file)
    set(executables)
    set(directories ${CMAKE_SOURCE_DIR})
    while(directories)
        list(POP_FRONT directories directory)
        get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
        list(APPEND directories ${subdirectories})
        get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target IN LISTS targets)
            get_target_property(type ${target} TYPE)
            get_target_property(libraries ${target} LINK_LIBRARIES)
            if(type STREQUAL "EXECUTABLE" AND "GTest::gtest_main" IN_LIST libraries)
                list(APPEND executables "$<TARGET_FILE:${target}>")
            endif()
        endforeach()
    endwhile()
    list(JOIN executables "\n" lines)
    file(GENERATE OUTPUT ${file} CONTENT "${lines}\n")
endfunction()
