# Installs the build under a fresh prefix and checks that the installed program
# finds its bundle there and that the desktop gets its entries and icon.
# cmake -DBUILD=<build folder> -DPREFIX=<prefix> -P InstallCheck.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file bin/velmora bin/velmora-share libexec/velmora-program
        share/applications/velmora.desktop
        share/applications/velmora-share.desktop share/icons/hicolor/scalable/apps/velmora.svg
        share/velmora/bundle/Info.json share/velmora/bundle/AppGroup.json
        lib/velmora/libvelmora_video_capture.so)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "${file} is not installed")
    endif()
endforeach()
# Run from elsewhere, with nothing pointing at the build's bundle.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=VELMORA_BUNDLE_DIR
                        ${PREFIX}/bin/velmora --version
                WORKING_DIRECTORY ${PREFIX} OUTPUT_VARIABLE version)
if(NOT version STREQUAL "velmora 1.0\n")
    message(FATAL_ERROR "the installed launcher did not find its bundle: ${version}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=VELMORA_BUNDLE_DIR
                        ${PREFIX}/libexec/velmora-program --version
                WORKING_DIRECTORY ${PREFIX} OUTPUT_VARIABLE version)
if(NOT version STREQUAL "velmora 1.0\n")
    message(FATAL_ERROR "the installed program did not find its bundle: ${version}")
endif()
file(READ ${PREFIX}/share/applications/velmora-share.desktop share_entry)
string(FIND "${share_entry}" "MimeType=image/jpeg;image/png;image/webp;" offered)
if(offered EQUAL -1)
    message(FATAL_ERROR "the share entry does not offer itself for JPEG, PNG and WebP")
endif()
