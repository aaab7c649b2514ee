# Finds JUCE (Debian's system package by default, or a checkout given in VELUNDER_JUCE_DIR)
# and defines the shared JUCE settings of every target.
set(VELUNDER_JUCE_DIR "" CACHE PATH "A JUCE source checkout to build against instead of the installed JUCE")

if(VELUNDER_JUCE_DIR)
    add_subdirectory("${VELUNDER_JUCE_DIR}" "${CMAKE_BINARY_DIR}/juce" EXCLUDE_FROM_ALL)
else()
    find_package(JUCE CONFIG REQUIRED)
endif()

# Settings every JUCE-using target of the project shares, so that objects built
# in different targets agree on JUCE's configuration.
add_library(velunder_juce_settings INTERFACE)
target_compile_definitions(velunder_juce_settings INTERFACE
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1)

# Debian's JUCE ships without the bundled FLAC and Ogg Vorbis sources: use the system codecs.
if(NOT VELUNDER_JUCE_DIR)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(VELUNDER_CODECS REQUIRED IMPORTED_TARGET flac vorbis vorbisfile vorbisenc ogg)
    target_compile_definitions(velunder_juce_settings INTERFACE
        JUCE_INCLUDE_FLAC_CODE=0
        JUCE_INCLUDE_OGGVORBIS_CODE=0)
    target_link_libraries(velunder_juce_settings INTERFACE PkgConfig::VELUNDER_CODECS)
endif()

# JUCE's code is not the project's to mend: its headers count as system headers and its module
# sources compile without warnings, so that a build shows the warnings of the project's own code
# only (which keeps JUCE's recommended set). GCC and clang take a directory given both ways as a
# system one.
target_include_directories(velunder_juce_settings SYSTEM INTERFACE "${JUCE_MODULES_DIR}")
file(GLOB VELUNDER_JUCE_MODULE_SOURCES "${JUCE_MODULES_DIR}/*/*.c" "${JUCE_MODULES_DIR}/*/*.cpp" "${JUCE_MODULES_DIR}/*/*.mm")

# Compiles the JUCE module sources of the targets made in `target`'s folder without warnings.
function(velunder_quiet_juce_sources target)
    set_property(SOURCE ${VELUNDER_JUCE_MODULE_SOURCES} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -w)
endfunction()
