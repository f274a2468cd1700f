# This machine's program built with clang and LLVM's C++ library, libc++ (the
# C++ library of macOS and the BSDs), from Debian's clang-15, libc++-15-dev
# and libc++abi-15-dev. The flag is on every C++ compile and link. Debian's
# GoogleTest is built for GCC's C++ library, so the tests build it from its
# sources with this one.
set(CMAKE_C_COMPILER clang-15)
set(CMAKE_CXX_COMPILER clang++-15)
set(CMAKE_CXX_FLAGS_INIT -stdlib=libc++)
set(CALCULATOR_GOOGLETEST_SOURCE /usr/src/googletest)
