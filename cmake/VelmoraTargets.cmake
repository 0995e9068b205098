# The .cpp files of the current folder into <var>; with RECURSE true, also those
# of its sub-folders.
function(velmora_sources var recurse)
    if(recurse)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    else()
        file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    endif()
    set(${var} ${found} PARENT_SCOPE)
endfunction()

# One library per folder: velmora_module(NAME <name> DIR <folder> DEPS <targets...>)
# compiles every .cpp in the folder into the static library velmora_<name>; with
# RECURSE, also those of its sub-folders (a module sorted into folders by concern).
# The repository root is the include root, so headers are included by their path
# ("platform/graphics/Image.h").
function(velmora_module)
    cmake_parse_arguments(ARG "RECURSE" "NAME" "DEPS;PRIVATE_DEPS" ${ARGN})
    velmora_sources(sources ${ARG_RECURSE})
    add_library(velmora_${ARG_NAME} STATIC ${sources})
    target_include_directories(velmora_${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(velmora_${ARG_NAME} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# The tests of one folder: velmora_tests(NAME <name> DEPS <targets...>) builds every
# .cpp in the folder into the executable <name>_tests and registers its cases with CTest,
# labelled <name> (`ctest -L` picks folders); with RECURSE, also those of its sub-folders
# (the tests of a module sorted into folders, in the same folders).
include(GoogleTest)
function(velmora_tests)
    cmake_parse_arguments(ARG "RECURSE" "NAME" "DEPS" ${ARGN})
    velmora_sources(sources ${ARG_RECURSE})
    add_executable(${ARG_NAME}_tests ${sources})
    target_link_libraries(${ARG_NAME}_tests PRIVATE ${ARG_DEPS} velmora_testsupport
                          GTest::gtest GTest::gmock)
    add_dependencies(${ARG_NAME}_tests velmora_bundle)
    # NO_PRETTY_VALUES: the test name is the case's name from its suite; otherwise CMake
    # appends the parameter as GoogleTest prints it, raw object bytes that change per build.
    gtest_discover_tests(${ARG_NAME}_tests DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                         PROPERTIES LABELS ${ARG_NAME})
endfunction()

# A benchmark executable: velmora_bench(NAME <name> DEPS <targets...>).
function(velmora_bench)
    cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
    velmora_sources(sources FALSE)
    add_executable(${ARG_NAME}_bench ${sources})
    target_link_libraries(${ARG_NAME}_bench PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
