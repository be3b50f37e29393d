# 64-bit x86 Windows: the build that runs and is tested on this machine under Wine.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(TABDOCK_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
