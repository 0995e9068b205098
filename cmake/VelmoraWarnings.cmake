# Warnings are errors for the project's own code; system headers are marked SYSTEM.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers)
# g++ 12 at -O2 and above reports overlapping copies inside std::string's
# operator+ (GCC bug 105329) and out-of-bounds writes inside std::vector's
# insert (GCC bugs 106199, 107852) that cannot happen. The sanitizer builds
# check such writes at run time instead.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()

if(VELMORA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# ThreadSanitizer cannot share a process with AddressSanitizer, so it has a tree of
# its own. Its reports about third-party libraries are in tests/tsan.supp.
option(VELMORA_TSAN "Build with ThreadSanitizer" OFF)
if(VELMORA_TSAN)
    if(VELMORA_SANITIZE)
        message(FATAL_ERROR "VELMORA_TSAN and VELMORA_SANITIZE cannot be combined")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
