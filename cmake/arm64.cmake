# The ARM64 build: tervik.dll for ARM64 hosts, from the same sources as the
# x86 and x64 DLLs but for the x86 path files, with the same exports,
# ordinals and kernel32 imports; its import libraries; and its tests, in C
# with no runtime, run under the ARM64 Wine that scripts/setup-arm64-wine.sh
# sets up (tests/arm64).

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
set(TERVIK_TEST_PREFIX arm64.)
# No system library but kernel32, whose import library is made below.
set(CMAKE_C_STANDARD_LIBRARIES "")
set(CMAKE_CXX_STANDARD_LIBRARIES "")

# kernel32's import library, from the definition of what the DLL and the
# tests call.
set(TERVIK_KERNEL32_LIB ${CMAKE_BINARY_DIR}/lib/libkernel32.a)
find_program(TERVIK_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
add_custom_command(OUTPUT ${TERVIK_KERNEL32_LIB}
  COMMAND ${TERVIK_LLVM_DLLTOOL} -m arm64 -d ${PROJECT_SOURCE_DIR}/cmake/arm64-kernel32.def -l libkernel32.a
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/arm64-kernel32.def
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/lib
  COMMENT "kernel32 import library for ARM64")
add_custom_target(tervik_kernel32 DEPENDS ${TERVIK_KERNEL32_LIB})
add_library(kernel32 STATIC IMPORTED)
set_target_properties(kernel32 PROPERTIES IMPORTED_LOCATION ${TERVIK_KERNEL32_LIB})
add_dependencies(kernel32 tervik_kernel32)

# --- tervik.dll -------------------------------------------------------------
# One calling convention and no decoration, as on x64: the plain form of the
# export definition serves the linker and the import libraries.
include(${PROJECT_SOURCE_DIR}/cmake/export-definition.cmake)
set(TERVIK_DEF ${CMAKE_BINARY_DIR}/lib/tervik.def)
tervik_export_definition(${TERVIK_DEF})
set(TERVIK_LINK_DEF ${CMAKE_BINARY_DIR}/lib/tervik-arm64.def)
add_custom_command(OUTPUT ${TERVIK_LINK_DEF}
  COMMAND ${CMAKE_COMMAND} -DIN=${TERVIK_DEF} -DOUT=${TERVIK_LINK_DEF} -DPLAIN=ON -P ${PROJECT_SOURCE_DIR}/cmake/decorate-def.cmake
  DEPENDS ${TERVIK_DEF} ${PROJECT_SOURCE_DIR}/cmake/decorate-def.cmake
  COMMENT "Export definition of the ARM64 tervik.dll")


# The version resource, as the other DLLs carry it.
enable_language(RC)
configure_file(${PROJECT_SOURCE_DIR}/src/module/version.rc.in ${CMAKE_BINARY_DIR}/version/tervik.rc @ONLY)

# tervik_arm64_dll(TARGET FOLDER SOURCES DEFINITIONS...): tervik.dll in
# FOLDER, of the core's SOURCES.
function(tervik_arm64_dll target folder sources)
  add_library(${target} SHARED
    ${${sources}}
    ${PROJECT_SOURCE_DIR}/src/module/entry.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/platform_win32.cpp
    ${PROJECT_SOURCE_DIR}/src/platform/freestanding.cpp
    ${CMAKE_BINARY_DIR}/version/tervik.rc
    ${TERVIK_LINK_DEF})
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME tervik
    RUNTIME_OUTPUT_DIRECTORY ${folder}
    ARCHIVE_OUTPUT_NAME ${target}-undecorated)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/include ${PROJECT_SOURCE_DIR}/lib/include)
  target_compile_definitions(${target} PRIVATE LANGFUNC_BUILD _WIN32_WINNT=0x0500 ${ARGN})
  # -funwind-tables: clang writes the unwind table (.pdata) only when asked,
  # and without it a fault raised inside an export could not reach the
  # host's handler.
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:${TERVIK_WARNINGS}
    -ffreestanding -fno-exceptions -fno-rtti -fno-stack-protector -fno-threadsafe-statics -funwind-tables>)
  target_link_options(${target} PRIVATE
    -nostdlib -nostartfiles
    -Wl,-e,DllEntryPoint
    -Wl,--no-insert-timestamp
    -Wl,--dynamicbase -Wl,--nxcompat)
  target_link_libraries(${target} PRIVATE kernel32)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/set-ordinal-base.py $<TARGET_FILE:${target}>
    COMMENT "Ordinal base 1 in the export table of ${target}")
endfunction()

tervik_arm64_dll(tervik ${CMAKE_BINARY_DIR}/bin LANGFUNC_CORE_SOURCES)
# The same DLL with the scalar path alone, for the tests to run each export
# on both paths through the real loader.
if(TERVIK_TESTS)
  tervik_scalar_sources(scalar_sources ${LANGFUNC_CORE_SOURCES})
  tervik_arm64_dll(tervik_scalar ${CMAKE_BINARY_DIR}/scalar scalar_sources LANGFUNC_SCALAR_ONLY)
endif()

# --- import libraries ---------------------------------------------------------
# Both from the plain definition by llvm-dlltool (Debian's GNU dlltool has no
# ARM64): libtervik.dll.a under the name that mingw-style linkers look for
# with -ltervik, tervik.lib under the one that Microsoft-style linkers take.
set(TERVIK_IMPORT_LIB ${CMAKE_BINARY_DIR}/lib/libtervik.dll.a)
set(TERVIK_MSVC_LIB ${CMAKE_BINARY_DIR}/lib/tervik.lib)
# Run in the library's folder: llvm-dlltool names its members after the path
# it is given, which must not carry the build folder.
add_custom_command(OUTPUT ${TERVIK_IMPORT_LIB} ${TERVIK_MSVC_LIB}
  COMMAND ${TERVIK_LLVM_DLLTOOL} -m arm64 -d ${TERVIK_LINK_DEF} -D tervik.dll -l libtervik.dll.a
  COMMAND ${TERVIK_LLVM_DLLTOOL} -m arm64 -d ${TERVIK_LINK_DEF} -D tervik.dll -l tervik.lib
  DEPENDS ${TERVIK_LINK_DEF}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/lib
  COMMENT "Import libraries for the ARM64 tervik.dll")
add_custom_target(tervik_import_lib ALL DEPENDS ${TERVIK_IMPORT_LIB} ${TERVIK_MSVC_LIB})
add_dependencies(tervik_import_lib tervik)

# --- tests ---------------------------------------------------------------------
get_filename_component(build_root ${CMAKE_BINARY_DIR} DIRECTORY)
set(TERVIK_ARM64_WINE ${build_root}/arm64-wine CACHE PATH "The ARM64 Wine of scripts/setup-arm64-wine.sh")
set(TERVIK_ARM64_PREFIX ${build_root}/wineprefix-arm64 CACHE PATH "Private ARM64 Wine prefix of the build trees")
set(TERVIK_WIN64_TREE ${build_root}/win64 CACHE PATH "The x64 build tree, whose DLL the ARM64 one must answer as")
foreach(script wine-run wine-server)
  configure_file(${PROJECT_SOURCE_DIR}/scripts/arm64-${script}.in ${CMAKE_BINARY_DIR}/${script} @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
if(TERVIK_TESTS)
  enable_testing()
  enable_language(ASM)
  add_subdirectory(tests/arm64)
endif()
