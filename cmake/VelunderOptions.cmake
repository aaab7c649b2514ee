# Build-wide switches: compiler cache and the sanitizer build.
option(VELUNDER_SANITIZE "Build everything with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

find_program(VELUNDER_CCACHE ccache)
if(VELUNDER_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${VELUNDER_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${VELUNDER_CCACHE}")
endif()

if(VELUNDER_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
