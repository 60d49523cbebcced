# What the browser build (make web, make test-web) needs besides Emscripten's own toolchain:
# the libraries of `tools/cross/build-libs.sh web`, static WebAssembly, and the native build's
# fonts and archives (CrossPrefix.cmake), which the page serves byte for byte and the tests read.
# GoogleTest is compiled from Debian's own sources (package googletest). Nothing comes from
# Emscripten's "ports", which would download.

include(${CMAKE_CURRENT_LIST_DIR}/CrossPrefix.cmake)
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
