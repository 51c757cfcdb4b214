# The Windows build: tervik.dll, its import libraries, the host tool and the
# tests, all run under Wine through the generated wine-run script (the tests
# through wine-test-run, and the tool's tests through wine-tool-run, which
# set apart one known fault of this Wine).

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

# Programs other than the DLL link their runtime statically, so that a copy of
# tervik.exe and tervik.dll is all a machine needs.
set(CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS} -static")

get_filename_component(build_root ${CMAKE_BINARY_DIR} DIRECTORY)
# One 64-bit prefix runs both bitnesses, so the 32-bit and the x64 trees
# beside each other share it (and one wine server).
set(TERVIK_WINE64_PREFIX ${build_root}/wineprefix64 CACHE PATH "Private 64-bit Wine prefix of the build trees")
configure_file(${PROJECT_SOURCE_DIR}/scripts/wine-env.in ${CMAKE_BINARY_DIR}/wine-env @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/scripts/wine-run.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
configure_file(${PROJECT_SOURCE_DIR}/scripts/wine-test-run.in ${CMAKE_BINARY_DIR}/wine-test-run @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
configure_file(${PROJECT_SOURCE_DIR}/scripts/wine-tool-run.in ${CMAKE_BINARY_DIR}/wine-tool-run @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-test-run)

# --- tervik.dll -------------------------------------------------------------
# The same sources build the 32-bit DLL and its x64 twin.  Only names differ:
# x86 decorates the stdcall symbols (Name@N), x64 has one convention and no
# decoration, so its export definition is the plain form of the same file.
# The tests of each tree are named after its machine (x86.tool_sort,
# x64.tool_sort), so that one ctest run over both trees and the native one
# (scripts/run-tests.sh) holds no name twice.
# The export definition is made from the list of exports, tervik_exports.h.
include(${PROJECT_SOURCE_DIR}/cmake/export-definition.cmake)
set(TERVIK_DEF ${CMAKE_BINARY_DIR}/lib/tervik.def)
tervik_export_definition(${TERVIK_DEF})
enable_language(ASM)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(TERVIK_X64 ON)
  set(TERVIK_TEST_PREFIX x64.)
  set(TERVIK_LINK_DEF ${CMAKE_BINARY_DIR}/lib/tervik-x64.def)
  add_custom_command(OUTPUT ${TERVIK_LINK_DEF}
    COMMAND ${CMAKE_COMMAND} -DIN=${TERVIK_DEF} -DOUT=${TERVIK_LINK_DEF} -DPLAIN=ON -P ${PROJECT_SOURCE_DIR}/cmake/decorate-def.cmake
    DEPENDS ${TERVIK_DEF} ${PROJECT_SOURCE_DIR}/cmake/decorate-def.cmake
    COMMENT "Export definition of the x64 tervik.dll")
  set(TERVIK_ENTRY DllEntryPoint)
else()
  set(TERVIK_X64 OFF)
  set(TERVIK_TEST_PREFIX x86.)
  set(TERVIK_LINK_DEF ${TERVIK_DEF})
  set(TERVIK_ENTRY _DllEntryPoint@12)
endif()
add_library(tervik SHARED
  ${LANGFUNC_CORE_SOURCES}
  ${PROJECT_SOURCE_DIR}/src/module/entry.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/platform_win32.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/freestanding.cpp
  ${PROJECT_SOURCE_DIR}/src/collate/compare_string_entry.S
  ${TERVIK_LINK_DEF})
set_target_properties(tervik PROPERTIES
  PREFIX ""
  OUTPUT_NAME tervik
  # CMake's own import library comes from the undecorated .def and is of no
  # use to a C caller; the real one is made below.
  ARCHIVE_OUTPUT_NAME tervik-undecorated)
target_include_directories(tervik PRIVATE ${PROJECT_SOURCE_DIR}/src/include ${PROJECT_SOURCE_DIR}/lib/include)
target_compile_definitions(tervik PRIVATE LANGFUNC_BUILD _WIN32_WINNT=0x0500)
# CompareStringA's entry is written in assembly for both bitnesses
# (src/collate/compare_string_entry.S, assembled by the C compiler); the
# native library and the static one of the tests keep the C++ entry.
target_compile_definitions(tervik PRIVATE LANGFUNC_COMPARE_ENTRY_IN_ASSEMBLY)
# No instruction-set flag: the DLL runs on every i686 CPU, and only the
# functions marked for SSE2 or AVX2 (src/base/instruction_set.h) use them.
target_compile_options(tervik PRIVATE ${TERVIK_WARNINGS}
  -ffreestanding -fno-exceptions -fno-rtti
  -fno-stack-protector -fno-threadsafe-statics)
# x64 finds a frame's caller only through the unwind table (.pdata): without
# it, a fault raised inside an export could not reach the host's handler.
# x86 chains its handlers on the stack and needs no table.
if(NOT TERVIK_X64)
  target_compile_options(tervik PRIVATE -fno-asynchronous-unwind-tables)
endif()
# Its memcpy and memset must never be turned into calls to themselves.
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/platform/freestanding.cpp
  PROPERTIES COMPILE_OPTIONS -fno-tree-loop-distribute-patterns)
target_link_options(tervik PRIVATE
  -nostdlib -nostartfiles
  -Wl,-e,${TERVIK_ENTRY}
  -Wl,--no-insert-timestamp
  # Relocatable and data not executable.
  -Wl,--dynamicbase -Wl,--nxcompat)
if(TERVIK_X64)
  # x64 Windows begins with 5.2, and finds handlers through the unwind table.
  target_link_options(tervik PRIVATE
    -Wl,--major-os-version,5 -Wl,--minor-os-version,2
    -Wl,--major-subsystem-version,5 -Wl,--minor-subsystem-version,2)
else()
  # No exception handler (nothing in the DLL installs one).  Its imports all
  # exist since Windows 2000 (5.0), which the header then names as the oldest.
  target_link_options(tervik PRIVATE
    -Wl,--disable-stdcall-fixup -Wl,--no-seh
    -Wl,--major-os-version,5 -Wl,--minor-os-version,0
    -Wl,--major-subsystem-version,5 -Wl,--minor-subsystem-version,0)
endif()
target_link_libraries(tervik PRIVATE kernel32 gcc)

# The version resource, filled in from project()'s version.  It is compiled
# apart from the sources because their compiler flags mean nothing to windres.
enable_language(RC)
configure_file(${PROJECT_SOURCE_DIR}/src/module/version.rc.in ${CMAKE_BINARY_DIR}/version/tervik.rc @ONLY)
add_library(tervik_version OBJECT ${CMAKE_BINARY_DIR}/version/tervik.rc)
target_sources(tervik PRIVATE $<TARGET_OBJECTS:tervik_version>)

# --- import libraries ---------------------------------------------------------
# On x86 the decorated .def (Name@N @ordinal) gives the import library the
# stdcall symbols that a C caller links against; -k imports them by the
# undecorated names that the DLL exports.  On x64 the plain .def serves both.
set(TERVIK_IMPORT_LIB ${CMAKE_BINARY_DIR}/lib/libtervik.dll.a)
set(TERVIK_MSVC_LIB ${CMAKE_BINARY_DIR}/lib/tervik.lib)
find_program(TERVIK_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14)
set(import_outputs ${TERVIK_IMPORT_LIB})
if(TERVIK_X64)
  set(TERVIK_IMPORT_DEF ${TERVIK_LINK_DEF})
  set(import_flags)
  set(llvm_machine i386:x86-64)
  set(import_commands)
else()
  set(TERVIK_IMPORT_DEF ${CMAKE_BINARY_DIR}/lib/tervik-import.def)
  set(import_flags -k)
  set(llvm_machine i386)
  set(import_commands
    COMMAND ${CMAKE_COMMAND} -DIN=${TERVIK_DEF} -DOUT=${TERVIK_IMPORT_DEF} -P ${PROJECT_SOURCE_DIR}/cmake/decorate-def.cmake)
  list(APPEND import_outputs ${TERVIK_IMPORT_DEF})
endif()
# Run in the library's folder: dlltool names its members and symbols after
# the path it is given, which must not carry the build folder.
list(APPEND import_commands
  COMMAND ${CMAKE_DLLTOOL} ${import_flags} -d ${TERVIK_IMPORT_DEF} -D tervik.dll -l libtervik.dll.a)
if(TERVIK_LLVM_DLLTOOL)
  list(APPEND import_outputs ${TERVIK_MSVC_LIB})
  list(APPEND import_commands
    COMMAND ${TERVIK_LLVM_DLLTOOL} -m ${llvm_machine} ${import_flags} -d ${TERVIK_IMPORT_DEF} -D tervik.dll -l ${TERVIK_MSVC_LIB})
endif()
add_custom_command(OUTPUT ${import_outputs}
  ${import_commands}
  DEPENDS ${TERVIK_DEF} ${TERVIK_LINK_DEF} ${PROJECT_SOURCE_DIR}/cmake/decorate-def.cmake
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/lib
  COMMENT "Import libraries for tervik.dll")
add_custom_target(tervik_import_lib ALL DEPENDS ${import_outputs})
add_dependencies(tervik_import_lib tervik)

add_library(tervik_import INTERFACE)
add_dependencies(tervik_import tervik_import_lib)
target_link_libraries(tervik_import INTERFACE ${TERVIK_IMPORT_LIB})
target_include_directories(tervik_import INTERFACE ${PROJECT_SOURCE_DIR}/src/include ${PROJECT_SOURCE_DIR}/lib/include)

# --- host tool -----------------------------------------------------------------
add_subdirectory(pe)  # the PE reader of the tool and the tests
add_subdirectory(tool)
# The released tool carries no symbols or debugging sections (those of the
# static runtime name build folders) and no link time, so that every build of
# the same sources gives the same bytes.  It imports SetFileInformationByHandle
# and (its static thread runtime) GetTickCount64, so its header names Vista
# (6.0) as the oldest.
target_link_options(tervik_tool PRIVATE -s -Wl,--no-insert-timestamp
  -Wl,--major-os-version,6 -Wl,--minor-os-version,0
  -Wl,--major-subsystem-version,6 -Wl,--minor-subsystem-version,0)
add_subdirectory(examples)  # the C host program of the README, run as a test
add_subdirectory(bench EXCLUDE_FROM_ALL)  # the benchmark: make bench

# --- tests -----------------------------------------------------------------------
if(TERVIK_TESTS)
  add_subdirectory(${TERVIK_GTEST_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_subdirectory(tests/win)
endif()
