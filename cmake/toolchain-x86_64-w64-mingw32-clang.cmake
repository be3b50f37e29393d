# 64-bit x86 Windows built by Clang (the clang preset): a second compiler over
# the same source, beside GCC's x86-64 build.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(TABDOCK_TRIPLE x86_64-w64-mingw32)
set(TABDOCK_CLANG ON)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
