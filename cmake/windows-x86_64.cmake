# Building for 64-bit Windows with Debian's MinGW-w64 compilers of the posix
# thread model (std::thread, std::mutex): scripts/build-windows uses this
# file. The programs link the compiler's own libraries in, so that they run
# without any DLL beside them, and run under Wine on this machine (the tests
# and their discovery by CTest).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FV_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FV_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FV_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${FV_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${FV_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(FV_WINE64 wine64 PATHS /usr/lib/wine)
if(FV_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${FV_WINE64})
endif()
