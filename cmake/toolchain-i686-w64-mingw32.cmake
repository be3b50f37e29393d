# 32-bit x86 Windows: the shipped build.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(TABDOCK_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
