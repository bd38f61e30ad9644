# The Windows programs a Linux build needs: dunekite-wine-start.exe, which starts Windows
# tools under Wine for dunekite, and for the tests the stand-in sv.exe. Neither uses Qt, so
# a small mingw-w64 build of these same sources, configured core-only inside this build
# tree, makes them with nothing but Debian's cross compiler; it builds those two programs
# and nothing else.
#
# Sets DUNEKITE_WINE_START_EXE (and, with the tests, DUNEKITE_WINDOWS_STAND_IN) and the
# target dk_windows_helpers that makes them; sets neither without the cross compiler.
include_guard(GLOBAL)

# The compiler the toolchain file names (the -posix variant: see there).
find_program(DUNEKITE_MINGW_CXX x86_64-w64-mingw32-g++-posix
    DOC "mingw-w64 C++ compiler for dunekite-wine-start.exe")
if(NOT DUNEKITE_MINGW_CXX)
    message(WARNING
        "No mingw-w64 cross compiler (x86_64-w64-mingw32-g++-posix): this build makes no "
        "dunekite-wine-start.exe, so DuneKite will not start Windows tools (sv.exe, "
        "bgmapper.exe, tmv.exe) through Wine. Install it with "
        "'sudo apt install g++-mingw-w64-x86-64-posix' (tools/setup.sh run does) and "
        "configure again.")
    return()
endif()

include(ExternalProject)

set(dk_helpers_root ${CMAKE_BINARY_DIR}/windows-helpers)
set(dk_helpers_programs ${dk_helpers_root}/programs)
set(DUNEKITE_WINE_START_EXE ${dk_helpers_programs}/dunekite-wine-start.exe)
set(dk_helpers_targets dunekite_wine_start)
set(dk_helpers_byproducts ${DUNEKITE_WINE_START_EXE})
if(DUNEKITE_TESTS)
    # The stand-in is a target of the cross build's tests, hence the tests there too; only
    # it is built of them.
    set(DUNEKITE_WINDOWS_STAND_IN ${dk_helpers_programs}/sv.exe)
    list(APPEND dk_helpers_targets dk_stand_in_sv)
    list(APPEND dk_helpers_byproducts ${DUNEKITE_WINDOWS_STAND_IN})
endif()

set(dk_helpers_arguments
    -G ${CMAKE_GENERATOR}
    -DCMAKE_MAKE_PROGRAM=${CMAKE_MAKE_PROGRAM}
    -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=${dk_helpers_programs}
    -DDUNEKITE_CORE_ONLY=ON
    -DDUNEKITE_TESTS=${DUNEKITE_TESTS}
    -DDUNEKITE_WERROR=${DUNEKITE_WERROR})
if(DUNEKITE_TESTS AND DUNEKITE_GOOGLETEST_DIR)
    list(APPEND dk_helpers_arguments -DDUNEKITE_GOOGLETEST_DIR=${DUNEKITE_GOOGLETEST_DIR})
endif()
# ccache serves mingw-w64 as well as the native compiler.
foreach(dk_helpers_language IN ITEMS C CXX)
    if(CMAKE_${dk_helpers_language}_COMPILER_LAUNCHER)
        list(JOIN CMAKE_${dk_helpers_language}_COMPILER_LAUNCHER "$<SEMICOLON>" dk_helpers_launcher)
        list(APPEND dk_helpers_arguments -DCMAKE_${dk_helpers_language}_COMPILER_LAUNCHER=${dk_helpers_launcher})
    endif()
endforeach()

# Nothing of this build's own flags goes across: its sanitizer and fuzzer options are for
# the native compiler, and the flags from the environment (which CMake would take as the
# cross build's defaults) are too. Only the options named above are passed.
ExternalProject_Add(dk_windows_helpers
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    PREFIX ${dk_helpers_root}
    BINARY_DIR ${dk_helpers_root}/build
    CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env
        --unset=CFLAGS --unset=CXXFLAGS --unset=CPPFLAGS --unset=LDFLAGS
        --unset=CC --unset=CXX --unset=CMAKE_TOOLCHAIN_FILE
        ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> ${dk_helpers_arguments}
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target ${dk_helpers_targets}
    # The cross build tracks its own sources: asking it each time costs a no-op build.
    BUILD_ALWAYS TRUE
    BUILD_BYPRODUCTS ${dk_helpers_byproducts}
    INSTALL_COMMAND ""
    LOG_CONFIGURE TRUE
    LOG_OUTPUT_ON_FAILURE TRUE)
