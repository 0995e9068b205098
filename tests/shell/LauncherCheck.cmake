# The launcher hands every line it cannot answer itself to the program, with its
# arguments: a tour that does not exist is the program's to refuse.
# cmake -DLAUNCHER=<velmora> -DPROGRAM=<velmora-program> -DOUT=<folder> -P LauncherCheck.cmake
execute_process(COMMAND ${LAUNCHER} --home ${OUT}/home --script ${OUT}/no-such.tour --out ${OUT}
                RESULT_VARIABLE status ERROR_VARIABLE said)
if(NOT status EQUAL 1)
    message(FATAL_ERROR "the launcher ended with ${status}: ${said}")
endif()
string(FIND "${said}" "no-such.tour" named)
if(named EQUAL -1)
    message(FATAL_ERROR "the program did not get the launcher's arguments: ${said}")
endif()
# The program finds the build's bundle from where the launcher starts it.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=VELMORA_BUNDLE_DIR ${PROGRAM} --version
                OUTPUT_VARIABLE version)
if(NOT version STREQUAL "velmora 1.0\n")
    message(FATAL_ERROR "the program ${PROGRAM} did not find its bundle: ${version}")
endif()
