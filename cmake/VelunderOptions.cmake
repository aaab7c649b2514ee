# Build-wide switches: compiler cache, sanitizers and the fuzz targets.
set(VELUNDER_SANITIZER "" CACHE STRING "Build everything with sanitizers: 'address' (ASan + UBSan), 'thread' (TSan) or empty")
option(VELUNDER_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

find_program(VELUNDER_CCACHE ccache)
if(VELUNDER_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${VELUNDER_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${VELUNDER_CCACHE}")
endif()

if(NOT VELUNDER_SANITIZER STREQUAL "")
    # Light optimisation and line tables only: sanitizer builds compile much faster so, and still
    # report every fault with file and line.
    add_compile_options(-O1 -g1)
endif()

if(VELUNDER_SANITIZER STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
elseif(VELUNDER_SANITIZER STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
elseif(NOT VELUNDER_SANITIZER STREQUAL "")
    message(FATAL_ERROR "VELUNDER_SANITIZER must be 'address', 'thread' or empty")
endif()

if(VELUNDER_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "VELUNDER_FUZZ needs clang")
    endif()
    # Coverage feedback from all of the plug-in's code, not only the fuzzer's own file.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# clang links its static sanitizer runtime into executables only, so the plug-in's bundle (a shared
# module that JUCE links with --no-undefined) cannot be linked with it. The bundle and the host that
# loads it take clang's shared runtime instead (one process holds one runtime), the host finding it
# through its run path; the other programs keep the static one, which libFuzzer needs.
function(velunder_share_sanitizer_runtime target)
    if(VELUNDER_SANITIZER STREQUAL "address" AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-runtime-dir
            OUTPUT_VARIABLE runtime_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
        target_link_options(${target} PRIVATE -shared-libasan "-Wl,-rpath,${runtime_dir}")
    endif()
endfunction()

# JUCE's FLAC reader left-shifts negative samples, which C++17 calls undefined but every compiler
# treats as the intended multiplication; exempt that one check in JUCE's audio-formats code.
function(velunder_exempt_juce_codecs target)
    if(VELUNDER_SANITIZER STREQUAL "address")
        set_property(SOURCE "${JUCE_MODULES_DIR}/juce_audio_formats/juce_audio_formats.cpp"
            TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS "-fno-sanitize=shift-base")
    endif()
endfunction()

# The engine's per-sample steps live in small files of their own; link-time optimisation lets
# them inline into the sample loops across files, which takes about a tenth off the audio
# callback. Only optimised builds without sanitizers get it: the others favour build time.
include(CheckIPOSupported)
function(velunder_optimise_across_files target)
    if(VELUNDER_SANITIZER STREQUAL "" AND NOT VELUNDER_FUZZ)
        check_ipo_supported(RESULT supported OUTPUT reason LANGUAGES CXX)
        if(supported)
            set_target_properties(${target} PROPERTIES INTERPROCEDURAL_OPTIMIZATION_RELEASE ON)
        else()
            message(STATUS "Velunder: no link-time optimisation (${reason})")
        endif()
    endif()
endfunction()
