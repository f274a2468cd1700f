# Cross-built with Zig's `zig c++` (clang with the C libraries that Zig
# bundles: musl, macOS's and MinGW-w64's), for the target named by ZIG_TARGET:
#
#   -DZIG_TARGET=x86_64-linux-musl     static Linux programs against musl
#   -DZIG_TARGET=aarch64-linux-musl    the same for 64-bit ARM, run under qemu
#   -DZIG_TARGET=x86_64-macos          macOS programs (Mach-O), not run here
#   -DZIG_TARGET=aarch64-macos
#   -DZIG_TARGET=aarch64-windows-gnu   Windows on ARM, not run here
#
# ZIG names the zig command (tools/install-zig installs it). The compiler, the
# archiver and the indexer are small scripts written into the build folder,
# since CMake takes a command without arguments for each.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZIG ZIG_TARGET)
set(ZIG /opt/zig-0.11.0/zig CACHE FILEPATH "The zig command")
set(ZIG_TARGET x86_64-linux-musl CACHE STRING "The target, as zig names it")

# The system, the processor, and the qemu-user that runs the target's
# programs here ("" where this machine runs them itself, "none" where nothing
# here does).
set(x86_64-linux-musl Linux x86_64 "")
set(aarch64-linux-musl Linux aarch64 qemu-aarch64)
set(x86_64-macos Darwin x86_64 none)
set(aarch64-macos Darwin arm64 none)
set(aarch64-windows-gnu Windows ARM64 none)
if(NOT DEFINED ${ZIG_TARGET})
  message(FATAL_ERROR "ZIG_TARGET: no such target here: '${ZIG_TARGET}'")
endif()
list(GET ${ZIG_TARGET} 0 CMAKE_SYSTEM_NAME)
list(GET ${ZIG_TARGET} 1 CMAKE_SYSTEM_PROCESSOR)
list(GET ${ZIG_TARGET} 2 runner)

set(tools ${CMAKE_BINARY_DIR}/zig-${ZIG_TARGET})
# CMake asks the Mach-O linker what it does by itself with -Wl,-v, which
# Zig's does not take: the compiler's script leaves it out.
set(drop_linker_query "")
if(CMAKE_SYSTEM_NAME STREQUAL "Darwin")
  set(drop_linker_query "for arg; do shift; [ \"$arg\" = -Wl,-v ] || set -- \"$@\" \"$arg\"; done\n")
endif()
function(zig_tool name command)
  file(CONFIGURE OUTPUT ${tools}/${name}
       CONTENT "#!/bin/sh\n${drop_linker_query}exec '${ZIG}' ${command} \"$@\"\n" @ONLY)
  file(CHMOD ${tools}/${name} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()
# Zig builds the target's C and C++ libraries anew for each optimisation level
# and link-time optimisation that a compile asks for, and CMake's first check
# compiles and links a program with no flags at all: every compile here is at
# -O3 (the Release build's level, and CMake's default build here) unless it
# names another, and without link-time optimisation, which nothing here uses,
# so that one build of those libraries serves the checks and the build.
set(level "-O3 -fno-lto")
zig_tool(c++ "c++ -target ${ZIG_TARGET} ${level}")
zig_tool(cc "cc -target ${ZIG_TARGET} ${level}")
zig_tool(ar ar)
zig_tool(ranlib ranlib)
set(CMAKE_CXX_COMPILER ${tools}/c++)
set(CMAKE_C_COMPILER ${tools}/cc)
set(CMAKE_AR ${tools}/ar CACHE FILEPATH "The archiver")
set(CMAKE_RANLIB ${tools}/ranlib CACHE FILEPATH "The archive indexer")

# Nothing of this machine's own is the target's.
set(CMAKE_FIND_ROOT_PATH ${tools})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CALCULATOR_GOOGLETEST_SOURCE /usr/src/googletest)

if(CMAKE_SYSTEM_NAME STREQUAL "Darwin")
  # macOS keeps iconv in a library of its own, which Zig does not bundle: the
  # link takes the list of what it exports (cmake/macos/libiconv.tbd) instead.
  get_filename_component(zig_home ${ZIG} DIRECTORY)
  set(Iconv_INCLUDE_DIR ${zig_home}/lib/libc/include/any-macos-any CACHE PATH
      "Where Zig keeps macOS's iconv.h")
  set(Iconv_LIBRARY ${CMAKE_CURRENT_LIST_DIR}/../macos/libiconv.tbd CACHE FILEPATH
      "The stub of macOS's /usr/lib/libiconv.2.dylib")
  set(Iconv_IS_BUILT_IN FALSE CACHE BOOL "iconv is not in macOS's C library")
  # CMake asks for it on macOS, for installed libraries, which this build has none of.
  find_program(CMAKE_INSTALL_NAME_TOOL NAMES llvm-install-name-tool-14 llvm-install-name-tool
               PATHS /usr/lib/llvm-14/bin REQUIRED)
elseif(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  # The version resource, compiled by LLVM's windres for the target.
  find_program(LLVM_WINDRES NAMES llvm-windres-14 llvm-windres
               PATHS /usr/lib/llvm-14/bin REQUIRED)
  get_filename_component(zig_home ${ZIG} DIRECTORY)
  set(windows_headers ${zig_home}/lib/libc/include/any-windows-any)
  file(CONFIGURE OUTPUT ${tools}/windres
       CONTENT "#!/bin/sh\nexec '${LLVM_WINDRES}' --target=aarch64-w64-mingw32 -I '${windows_headers}' \"$@\"\n"
       @ONLY)
  file(CHMOD ${tools}/windres PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_RC_COMPILER ${tools}/windres)
endif()

if(runner STREQUAL "none")
  # Built and linked only: no test can run, and none is built.
  set(CALCULATOR_NOTHING_RUNS ON)
elseif(runner)
  # Static programs, which qemu runs without a root of the target's libraries.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${runner})
endif()
