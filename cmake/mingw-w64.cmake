# The part of the two cross toolchains that is the same: Debian's mingw-w64
# (posix threads) for TERVIK_TRIPLE, which the toolchain file sets first.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER   ${TERVIK_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TERVIK_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${TERVIK_TRIPLE}-windres)
set(CMAKE_DLLTOOL      ${TERVIK_TRIPLE}-dlltool)

set(CMAKE_FIND_ROOT_PATH /usr/${TERVIK_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
