# Linux on another architecture, built with one of Debian's cross compilers
# (g++-<triplet>) and run where the build runs what it built (ctest): under
# qemu-user, or directly where this machine runs the target's programs itself.
#
#   -DCALCULATOR_CROSS_TRIPLET=s390x-linux-gnu   the compiler's GNU triplet
#
# The program and its tests link against the compiler's own C library
# (/usr/<triplet>), which needs no package of the target architecture. qemu
# runs them in the target's run-time root, CALCULATOR_CROSS_ROOT: the target's
# own C and C++ libraries, with their character set converters, as on a
# machine of that architecture (tools/cross-root makes it from Debian's
# packages). GoogleTest is built from its sources, with the cross compiler.
set(CMAKE_SYSTEM_NAME Linux)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CALCULATOR_CROSS_TRIPLET)
set(triplet ${CALCULATOR_CROSS_TRIPLET})

# The processor, and the qemu-user that runs it ("" where this machine runs
# the target's programs itself).
set(i686-linux-gnu i686 "")
set(aarch64-linux-gnu aarch64 qemu-aarch64)
set(arm-linux-gnueabihf arm qemu-arm)
set(arm-linux-gnueabi arm qemu-arm)
set(mipsel-linux-gnu mipsel qemu-mipsel)
set(mips64el-linux-gnuabi64 mips64el qemu-mips64el)
set(powerpc64le-linux-gnu ppc64le qemu-ppc64le)
set(s390x-linux-gnu s390x qemu-s390x)
set(riscv64-linux-gnu riscv64 qemu-riscv64)
if(NOT DEFINED ${triplet})
  message(FATAL_ERROR "CALCULATOR_CROSS_TRIPLET: no such target here: '${triplet}'")
endif()
list(GET ${triplet} 0 CMAKE_SYSTEM_PROCESSOR)
list(GET ${triplet} 1 qemu)

set(CMAKE_CXX_COMPILER ${triplet}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CALCULATOR_GOOGLETEST_SOURCE /usr/src/googletest)

if(qemu)
  set(CALCULATOR_CROSS_ROOT "${CMAKE_BINARY_DIR}/root"
      CACHE PATH "The target's run-time root, where qemu finds its libraries")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu} -L ${CALCULATOR_CROSS_ROOT})
endif()
