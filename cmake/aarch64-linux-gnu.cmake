# Cross build for 64-bit ARM Linux with Debian's cross compiler; the test programs run under
# qemu-user (see scripts/test). libpng and zlib come from the arm64 multiarch packages.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# Programs are linked statically: the C library of the cross compiler and the one the arm64
# packages bring are different builds, and a dynamic loader from one with the C library of the
# other hangs in the first pthread_create. A static program runs under qemu-aarch64 as it is.
set(QUARNEL_STATIC ON CACHE BOOL "Link the programs statically")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
