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
