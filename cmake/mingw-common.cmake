# Shared settings of the two MinGW-w64 cross toolchains. The including file sets
# TABDOCK_TRIPLE (the compiler prefix) before including this one.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 6.1)

# The win32 thread model: the C++ runtime's locks and once-flags are Windows'
# own, where the posix model links winpthread into every executable (26 KB of
# the 32-bit program). The program starts no thread; GCC 12 has no
# std::thread or std::mutex in this model, and nothing here uses them.
set(CMAKE_C_COMPILER   ${TABDOCK_TRIPLE}-gcc-win32)
set(CMAKE_CXX_COMPILER ${TABDOCK_TRIPLE}-g++-win32)
set(CMAKE_RC_COMPILER  ${TABDOCK_TRIPLE}-windres)
set(CMAKE_OBJDUMP      ${TABDOCK_TRIPLE}-objdump CACHE FILEPATH "")
set(CMAKE_STRIP        ${TABDOCK_TRIPLE}-strip CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${TABDOCK_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test executables run under Wine, inside an X server of their own when no
# display is set (scripts/wine-run).
get_filename_component(_tabdock_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_tabdock_root}/scripts/wine-run")
