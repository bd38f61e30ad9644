# The compiler's warnings, on every target of ours and on nothing else: GoogleTest (added
# from /usr/src) keeps its own flags, and Qt's headers come in as system headers, about
# which the compiler says nothing. Included at the end of the top-level CMakeLists.txt,
# after every target exists; the same set holds for gcc, clang and mingw-w64.
#
# DUNEKITE_WERROR makes the warnings errors: tools/test.sh (CI) turns it on for every build
# it makes. It is off by default, so that a newer compiler with new warnings does not break
# a user's build.
include_guard(GLOBAL)

option(DUNEKITE_WERROR "Treat compiler warnings as errors (CI turns it on)" OFF)

# Less one of -Wextra's: gcc asks for every member of a braced aggregate even where the
# members left out have default initializers, and leaving them out is how our tests and
# callers say "the default" ({"tool.exe a", "tool.exe", {"a"}}).
set(DUNEKITE_WARNINGS -Wall -Wextra -Wshadow -Wconversion -Wno-missing-field-initializers)
# gcc 12 at -O3 (CMake's Release) sees an overlapping memcpy inside libstdc++'s
# std::string when a short literal is put before a string ("w" + std::to_string(i)); the
# copy cannot overlap, and where the code stands moves with each inlining decision.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND DUNEKITE_WARNINGS "$<$<CONFIG:Release>:-Wno-restrict>")
endif()
if(DUNEKITE_WERROR)
    list(APPEND DUNEKITE_WARNINGS -Werror)
    # gcc 12 takes a std::optional<std::string> that is assigned after construction for
    # maybe uninitialized once it inlines the assignment (its -Wmaybe-uninitialized false
    # positive with libstdc++'s optional); it stays a warning there, not an error.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        list(APPEND DUNEKITE_WARNINGS -Wno-error=maybe-uninitialized)
    endif()
endif()

# The one target that carries them. Only the C++ compiler: the resource compiler of the
# Windows build takes none.
add_library(dk_warnings INTERFACE)
target_compile_options(dk_warnings INTERFACE "$<$<COMPILE_LANGUAGE:CXX>:${DUNEKITE_WARNINGS}>")

# Links each compiled target defined in `directory` and in its subdirectories to
# dk_warnings, so that none is left out; a subdirectory outside the source tree is someone
# else's code.
function(dk_warn_below directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            target_link_libraries(${target} PRIVATE dk_warnings)
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${subdirectory}" NORMALIZE ours)
        if(ours)
            dk_warn_below(${subdirectory})
        endif()
    endforeach()
endfunction()
