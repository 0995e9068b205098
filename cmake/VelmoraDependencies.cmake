# Every external library the project links, found once here. The Debian packages
# that provide them are listed in scripts/packages.txt.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
if(VELMORA_BENCH)
    find_package(benchmark REQUIRED)
endif()

pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PANGO REQUIRED IMPORTED_TARGET pangocairo pangoft2)
pkg_check_modules(RSVG REQUIRED IMPORTED_TARGET librsvg-2.0)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(EXIF REQUIRED IMPORTED_TARGET libexif)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
pkg_check_modules(RLOTTIE REQUIRED IMPORTED_TARGET rlottie)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)

# OpenCV's per-module packages ship no CMake config: find headers and libraries by hand.
find_path(OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
find_path(OPENCV_CONFIG_INCLUDE_DIR opencv2/cvconfig.h
          PATHS /usr/include/x86_64-linux-gnu PATH_SUFFIXES opencv4 REQUIRED)
find_library(OPENCV_CORE_LIBRARY opencv_core REQUIRED)
find_library(OPENCV_IMGPROC_LIBRARY opencv_imgproc REQUIRED)
add_library(velmora_opencv INTERFACE)
target_include_directories(velmora_opencv SYSTEM INTERFACE ${OPENCV_INCLUDE_DIR}
                           ${OPENCV_CONFIG_INCLUDE_DIR})
target_link_libraries(velmora_opencv INTERFACE ${OPENCV_CORE_LIBRARY} ${OPENCV_IMGPROC_LIBRARY})

# Webcams and video files (V4L2, ffmpeg) through OpenCV's videoio.
find_library(OPENCV_VIDEOIO_LIBRARY opencv_videoio REQUIRED)
find_library(OPENCV_IMGCODECS_LIBRARY opencv_imgcodecs REQUIRED)
add_library(velmora_opencv_videoio INTERFACE)
target_link_libraries(velmora_opencv_videoio INTERFACE velmora_opencv ${OPENCV_VIDEOIO_LIBRARY}
                      ${OPENCV_IMGCODECS_LIBRARY})
