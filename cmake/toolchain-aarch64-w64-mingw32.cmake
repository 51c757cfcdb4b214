# Cross build for ARM64 Windows with Debian's clang and lld.  No Debian
# package has an ARM64 Windows C runtime or C++ library, so this tree builds
# only what needs neither: tervik.dll, its import libraries and the tests
# written in C with no runtime (cmake/arm64.cmake).  The Windows headers are
# mingw-w64's, which know ARM64; kernel32's import library is made from a
# definition (cmake/arm64-kernel32.def).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ARM64)
set(TERVIK_TRIPLE aarch64-w64-mingw32)

find_program(TERVIK_CLANG NAMES clang clang-14 REQUIRED)
find_program(TERVIK_CLANGXX NAMES clang++ clang++-14 REQUIRED)
set(CMAKE_C_COMPILER ${TERVIK_CLANG})
set(CMAKE_CXX_COMPILER ${TERVIK_CLANGXX})
set(CMAKE_ASM_COMPILER ${TERVIK_CLANG})
foreach(language C CXX ASM)
  set(CMAKE_${language}_COMPILER_TARGET ${TERVIK_TRIPLE})
endforeach()
set(TERVIK_MINGW_HEADERS /usr/share/mingw-w64/include)
set(CMAKE_C_FLAGS_INIT "-isystem ${TERVIK_MINGW_HEADERS}")
set(CMAKE_CXX_FLAGS_INIT "-isystem ${TERVIK_MINGW_HEADERS}")
set(CMAKE_ASM_FLAGS_INIT "-isystem ${TERVIK_MINGW_HEADERS}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=lld")
# The compiler checks cannot link a program: there is no runtime to link.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

find_program(TERVIK_LLVM_WINDRES NAMES llvm-windres llvm-windres-14 REQUIRED)
set(CMAKE_RC_COMPILER ${TERVIK_LLVM_WINDRES})
set(CMAKE_RC_FLAGS_INIT "--target=${TERVIK_TRIPLE} -I${TERVIK_MINGW_HEADERS}")
