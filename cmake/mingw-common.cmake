# Shared settings of the MinGW-w64 cross toolchains. The including file sets
# TABDOCK_TRIPLE (the compiler prefix) before including this one, and
# TABDOCK_CLANG for Clang (cmake/toolchain-x86_64-w64-mingw32-clang.cmake);
# GCC otherwise.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 6.1)

# The win32 thread model: the C++ runtime's locks and once-flags are Windows'
# own, where the posix model links winpthread into every executable (26 KB of
# the 32-bit program). The program starts no thread; GCC 12 has no
# std::thread or std::mutex in this model, and nothing here uses them.
set(_tabdock_sysroot /usr/${TABDOCK_TRIPLE})
set(_tabdock_gcc /usr/lib/gcc/${TABDOCK_TRIPLE}/12-win32)
if(TABDOCK_CLANG)
  # Clang 16 and LLD 16 over the MinGW-w64 tree and GCC 12's C++ library of
  # that thread model. Clang finds no C++ library of its own there, so the
  # library's folders are named: as the C++ library's own (-stdlib++-isystem),
  # which comes before the C headers and which -nostdinc++ leaves out, as GCC
  # leaves out its own (tests/declarations). Debian installs the posix model's
  # library beside this one; the two must not mix, so the headers and the
  # libraries both come from the win32 model's folder.
  set(CMAKE_C_COMPILER clang-16)
  set(CMAKE_CXX_COMPILER clang++-16)
  set(CMAKE_C_COMPILER_TARGET ${TABDOCK_TRIPLE})
  set(CMAKE_CXX_COMPILER_TARGET ${TABDOCK_TRIPLE})
  set(CMAKE_C_FLAGS_INIT "--sysroot=${_tabdock_sysroot}")
  set(CMAKE_CXX_FLAGS_INIT "--sysroot=${_tabdock_sysroot}")
  foreach(_dir include/c++ include/c++/${TABDOCK_TRIPLE} include/c++/backward)
    string(APPEND CMAKE_CXX_FLAGS_INIT " -stdlib++-isystem ${_tabdock_gcc}/${_dir}")
  endforeach()
  # LLD 16 by its full name: plain ld.lld is Debian's default LLD (14). CMake
  # hands the compile flags to the link too, where the C++ headers' folders go
  # unused; Clang would say so at every link.
  foreach(_kind EXE SHARED MODULE)
    set(CMAKE_${_kind}_LINKER_FLAGS_INIT
      "--sysroot=${_tabdock_sysroot} -fuse-ld=lld --ld-path=/usr/bin/ld.lld-16 -L${_tabdock_gcc} -Wno-unused-command-line-argument")
  endforeach()
else()
  set(CMAKE_C_COMPILER   ${TABDOCK_TRIPLE}-gcc-win32)
  set(CMAKE_CXX_COMPILER ${TABDOCK_TRIPLE}-g++-win32)
endif()
# Resources go through binutils' windres with either compiler.
set(CMAKE_RC_COMPILER  ${TABDOCK_TRIPLE}-windres)
set(CMAKE_OBJDUMP      ${TABDOCK_TRIPLE}-objdump CACHE FILEPATH "")
set(CMAKE_STRIP        ${TABDOCK_TRIPLE}-strip CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH ${_tabdock_sysroot})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test executables run under Wine, inside an X server of their own when no
# display is set (scripts/wine-run).
get_filename_component(_tabdock_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_tabdock_root}/scripts/wine-run")
