# 64-bit ARM Linux, with Debian's cross compiler and its arm64 libraries
# (installed beside the machine's own, multiarch); the tests run under qemu.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# The arm64 libraries and GoogleTest's package file are found in the
# multiarch folders (/usr/lib/aarch64-linux-gnu), the tools of the build
# machine where they always are.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# No -L /usr/aarch64-linux-gnu: its loader comes from the cross compiler's own
# C library, the libraries from the arm64 packages, whose versions may differ.
# Without it both come from the arm64 packages, as on a real ARM machine.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
