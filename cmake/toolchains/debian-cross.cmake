# Linux on another Debian architecture, built with Debian's cross compiler for
# it (g++-<triplet>) and run where the build runs what it built (ctest): under
# qemu-user, or directly where this machine runs the target's programs itself.
#
#   -DCALCULATOR_CROSS_ARCH=s390x   the Debian architecture (a preset of its name sets it)
#   -DCALCULATOR_CROSS_QEMU=        the qemu-user that runs it; empty: run directly
#
# The GNU triplet and processor are dpkg-architecture's for the architecture,
# and qemu is named after the processor. The program and its tests link
# against the compiler's own C library (/usr/<triplet>), which needs no package
# of the target architecture. qemu runs them in the target's run-time root,
# CALCULATOR_CROSS_ROOT: the target's own C and C++ libraries, with their
# character set converters, as on a machine of that architecture
# (tools/cross-root makes it from Debian's packages). GoogleTest is built from
# its sources, with the cross compiler.
set(CMAKE_SYSTEM_NAME Linux)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CALCULATOR_CROSS_ARCH CALCULATOR_CROSS_QEMU)

function(debian_arch_value variable result)
  execute_process(COMMAND dpkg-architecture -a ${CALCULATOR_CROSS_ARCH} -q${variable}
                  OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR value STREQUAL "")
    message(FATAL_ERROR "CALCULATOR_CROSS_ARCH: dpkg-architecture knows no architecture "
                        "'${CALCULATOR_CROSS_ARCH}' (it comes with dpkg-dev)")
  endif()
  set(${result} ${value} PARENT_SCOPE)
endfunction()
debian_arch_value(DEB_HOST_GNU_TYPE triplet)
debian_arch_value(DEB_HOST_GNU_CPU CMAKE_SYSTEM_PROCESSOR)

# qemu names a few processors its own way.
set(qemu_cpu_powerpc64le ppc64le)
if(DEFINED qemu_cpu_${CMAKE_SYSTEM_PROCESSOR})
  set(qemu qemu-${qemu_cpu_${CMAKE_SYSTEM_PROCESSOR}})
else()
  set(qemu qemu-${CMAKE_SYSTEM_PROCESSOR})
endif()
if(DEFINED CALCULATOR_CROSS_QEMU)
  set(qemu "${CALCULATOR_CROSS_QEMU}")
endif()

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
