# The program starts without OpenCV's videoio and image codecs (some 240 shared
# libraries between them): webcams and clips load them through the video module
# when first filmed. The launcher, which answers --version and --help, loads
# none of the program's libraries at all.
# cmake -DPROGRAM=<velmora-program> -DLAUNCHER=<velmora>
#       -DMODULE=<libvelmora_video_capture.so> -P StartupLibrariesCheck.cmake
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE loaded RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "ldd ${PROGRAM} failed")
endif()
foreach(library libopencv_videoio libopencv_imgcodecs libavcodec libgstreamer)
    string(FIND "${loaded}" "${library}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "${PROGRAM} loads ${library} at start")
    endif()
endforeach()
execute_process(COMMAND ldd ${MODULE} OUTPUT_VARIABLE module_loads)
string(FIND "${module_loads}" "libopencv_videoio" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the video module ${MODULE} does not carry videoio")
endif()
execute_process(COMMAND ldd ${LAUNCHER} OUTPUT_VARIABLE launcher_loads RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "ldd ${LAUNCHER} failed")
endif()
foreach(library libopencv libcairo libpango libSDL2 libsqlite3 libcurl)
    string(FIND "${launcher_loads}" "${library}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "the launcher ${LAUNCHER} loads ${library}")
    endif()
endforeach()
