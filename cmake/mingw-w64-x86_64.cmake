# Cross build of the Windows flavour on Linux: Debian's mingw-w64 compilers
# with the posix thread model (std::thread and std::mutex work), programs run
# under Wine when CMake or CTest has to start them.
#
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The stand-in host's third-party libraries are cross-built once into
# build/windows-deps by cmake/windows/prepare-dependencies.sh (the windows
# preset and scripts/test-windows.sh expect them there).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(morvex_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${morvex_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${morvex_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${morvex_mingw}-windres)
set(CMAKE_AR ${morvex_mingw}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${morvex_mingw}-gcc-ranlib-posix CACHE FILEPATH "")

get_filename_component(morvex_source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(DEFINED ENV{MORVEX_WINDOWS_DEPS})
  set(MORVEX_WINDOWS_DEPS "$ENV{MORVEX_WINDOWS_DEPS}")
else()
  set(MORVEX_WINDOWS_DEPS "${morvex_source_dir}/build/windows-deps")
endif()

# Headers and libraries come from the cross sysroot and the cross-built
# dependencies only, never from the Linux system.
set(CMAKE_FIND_ROOT_PATH /usr/${morvex_mingw} ${MORVEX_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "${MORVEX_WINDOWS_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Every program and library carries its own C++ runtime, so that nothing
# beyond the system's DLLs has to be found beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Through bash, so that a checkout without the execute bit works too.
set(CMAKE_CROSSCOMPILING_EMULATOR /bin/bash "${CMAKE_CURRENT_LIST_DIR}/windows/wine-run.sh")
