# Puts the Windows release together in STAGE and zips it into ZIP, the folder itself inside
# the zip; run by the target windows-release with the paths it names.
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/licenses)

# The programs without their symbols and debug information (100 MB become a few).
foreach(program IN LISTS PROGRAMS)
    get_filename_component(name ${program} NAME)
    execute_process(COMMAND ${STRIP} -o ${STAGE}/${name} ${program} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "cannot strip ${program}")
    endif()
endforeach()
file(COPY ${ARCHIVES} ${README} DESTINATION ${STAGE})

# The licence texts: the libraries' own, as the cross build installed them; stb_image's from
# the end of its header; the MinGW-w64 runtime's (winpthreads among it) from Debian.
foreach(library libogg libvorbis zlib libopenmpt sdl2)
    file(GLOB text ${LIBRARY_LICENSES}/${library}/*)
    if(NOT text)
        message(FATAL_ERROR "no licence text for ${library} in ${LIBRARY_LICENSES}")
    endif()
    string(REPLACE sdl2 SDL2 title ${library})
    configure_file(${text} ${STAGE}/licenses/${title}.txt COPYONLY)
endforeach()
file(READ ${STB_HEADER} header)
string(FIND "${header}" "This software is available under 2 licenses" start)
if(start EQUAL -1)
    message(FATAL_ERROR "no licence text at the end of ${STB_HEADER}")
endif()
string(SUBSTRING "${header}" ${start} -1 stb_license)
string(REPLACE "*/" "" stb_license "stb_image, by Sean Barrett\n\n${stb_license}")
file(WRITE ${STAGE}/licenses/stb_image.txt "${stb_license}")
configure_file(${MINGW_COPYRIGHT} ${STAGE}/licenses/MinGW-w64-runtime.txt COPYONLY)

get_filename_component(parent ${STAGE} DIRECTORY)
get_filename_component(folder ${STAGE} NAME)
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip ${folder}
                WORKING_DIRECTORY ${parent} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cannot write ${ZIP}")
endif()
