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

# Only the tests need Wine: the program builds without it. They start each
# program in Wine's loader of its own width. Debian's wine (a script) always
# runs the 32-bit loader, which cannot run a 64-bit program itself: it runs
# start.exe, which starts the program once more with ShellExecuteEx. That is
# two processes for each start, and a start that fails says only
# "ShellExecuteEx failed" where the loader would say why. Debian keeps the
# 64-bit loader, wine64, in /usr/lib/wine; a Wine whose one loader runs both
# widths has only wine.
if(MINGW_PROCESSOR STREQUAL "x86_64")
  find_program(WINE_LOADER NAMES wine64 wine PATHS /usr/lib/wine)
else()
  find_program(WINE_LOADER wine)
endif()
if(WINE_LOADER)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_LOADER})
endif()
