# A Windows console program, cross-built with Debian's MinGW-w64 and run under
# Wine wherever the build runs what it built (ctest). MINGW_PROCESSOR names the
# target: x86_64 for 64-bit Windows, i686 for 32-bit Windows.
set(MINGW_PROCESSOR x86_64 CACHE STRING "The Windows target: x86_64 or i686")
set_property(CACHE MINGW_PROCESSOR PROPERTY STRINGS x86_64 i686)
if(NOT MINGW_PROCESSOR MATCHES "^(x86_64|i686)$")
  message(FATAL_ERROR "MINGW_PROCESSOR is x86_64 or i686, not ${MINGW_PROCESSOR}")
endif()
# Read again for each check that configuring compiles, it names the same target there.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MINGW_PROCESSOR)

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${MINGW_PROCESSOR})

set(triplet ${MINGW_PROCESSOR}-w64-mingw32)
# The POSIX thread model, whose C++ library has std::mutex (GoogleTest needs it).
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# No Windows build of GoogleTest is packaged: the tests build it from its sources.
set(CALCULATOR_GOOGLETEST_SOURCE /usr/src/googletest)

# The C++ runtime, libgcc and winpthread linked in: the program needs no DLL
# beyond those every Windows has.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# Only the tests need Wine: the program builds without it. The one launcher
# runs either kind of program, in the loader of its width.
find_program(WINE wine)
if(WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE})
endif()
