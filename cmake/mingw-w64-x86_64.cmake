# Cross build for 64-bit Windows with Debian's mingw-w64, its tests run under Wine:
#   cmake -DDUNEKITE_CORE_ONLY=ON -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The -posix variant: the -win32 one has no std::thread, which GoogleTest and the
# standard library's threads need.
set(DUNEKITE_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DUNEKITE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DUNEKITE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DUNEKITE_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DUNEKITE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static: the executables then run without the compiler's runtime DLLs beside them,
# under Wine and on a Windows machine alike.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Each build tree has a Wine prefix of its own, so that two trees never share a
# wineserver; tests/windows starts and ends that server around the tests.
set(DUNEKITE_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${DUNEKITE_WINEPREFIX})
