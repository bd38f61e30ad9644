# The hardening Debian asks of every program it packages (what dpkg-buildflags gives and
# lintian checks): fortified libc calls, a stack protector, and relocations made read-only
# and resolved at start. For the optimized builds on Linux, which the package is made from;
# position-independent code is the compiler's default there. The sanitizers replace the libc
# calls that fortification would check, so their builds go without it.
include_guard(GLOBAL)

if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    set(dk_optimized "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
    if(NOT DUNEKITE_SANITIZE AND NOT DUNEKITE_FUZZ)
        # Undefined first: a compiler that defines it already would warn of the new value.
        add_compile_options("$<${dk_optimized}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
    endif()
    add_compile_options("$<${dk_optimized}:-fstack-protector-strong>")
    add_link_options("$<${dk_optimized}:LINKER:-z,relro,-z,now>")
endif()
