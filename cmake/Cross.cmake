# What the Windows x64 build (MinGW-w64) needs besides its toolchain file: the libraries of
# `tools/cross/build-libs.sh windows-x64`, linked statically, and the native build's assets and
# archives (CrossPrefix.cmake).
# GoogleTest is compiled from Debian's own sources (package googletest) with the cross compiler.

include(${CMAKE_CURRENT_LIST_DIR}/CrossPrefix.cmake)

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
