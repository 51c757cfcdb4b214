# The scalar path alone, built for a processor without the x86 sets, two
# ways.  First every source of the DLL and of the native library's core but
# the files of the other sets, compiled by clang for ARM64 Windows
# (freestanding, over the mingw-w64 headers), where an x86 intrinsic, an x86
# header or CPUID is an error.  Then libtervik as a whole, the C++ library
# and the crossing among it, of the same kind of file list, linked (below).
# It proves that a set's code lives only in the files named by it, and that
# nothing outside them calls into them, so that a new processor's build
# starts from the scalar path.  Each file is compiled again only when it or
# a header it includes changes.
find_program(TERVIK_SCALAR_CLANG NAMES clang++ clang++-14)
set(TERVIK_MINGW_HEADERS /usr/share/mingw-w64/include)
if(NOT TERVIK_SCALAR_CLANG OR NOT EXISTS ${TERVIK_MINGW_HEADERS})
  message(FATAL_ERROR "clang and the mingw-w64 headers are needed: run scripts/install-deps.sh")
endif()

tervik_scalar_sources(scalar_sources ${LANGFUNC_CORE_SOURCES}
  ${PROJECT_SOURCE_DIR}/src/module/entry.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/platform_win32.cpp
  ${PROJECT_SOURCE_DIR}/src/platform/freestanding.cpp)
set(scalar_objects)
foreach(source IN LISTS scalar_sources)
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
  set(object ${CMAKE_BINARY_DIR}/scalar-only/${relative}.o)
  get_filename_component(folder ${object} DIRECTORY)
  add_custom_command(OUTPUT ${object}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${TERVIK_SCALAR_CLANG} --target=aarch64-w64-mingw32 -std=c++20 -O2 -ffreestanding
      -fno-exceptions -fno-rtti ${TERVIK_WARNINGS} -DLANGFUNC_BUILD
      -isystem ${TERVIK_MINGW_HEADERS} -I${PROJECT_SOURCE_DIR}/src/include -I${PROJECT_SOURCE_DIR}/lib/include -I${PROJECT_SOURCE_DIR}/src
      -MD -MF ${object}.d -c ${source} -o ${object}
    DEPENDS ${source}
    DEPFILE ${object}.d
    COMMENT "Scalar-only build: ${relative}"
    VERBATIM)
  list(APPEND scalar_objects ${object})
endforeach()
add_custom_target(scalar_only_build ALL DEPENDS ${scalar_objects})

# libtervik of the scalar set alone, natively: shared, so that the link must
# resolve every name, with no sanitizer and no vector register (an intrinsic
# outside a set's files fails to compile).  No compiler for another
# processor's Linux is at hand, whose C++ library the sources need.
tervik_scalar_sources(library_scalar_sources ${TERVIK_LIBRARY_SOURCES})
add_library(tervik_scalar_only SHARED ${library_scalar_sources})
set_target_properties(tervik_scalar_only PROPERTIES OUTPUT_NAME tervik-scalar-only
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/scalar-only CXX_VISIBILITY_PRESET hidden
  COMPILE_OPTIONS "${TERVIK_WARNINGS};-fno-exceptions;-fno-rtti;-mgeneral-regs-only" LINK_OPTIONS "")
target_include_directories(tervik_scalar_only PUBLIC ${PROJECT_SOURCE_DIR}/lib/include
  PRIVATE ${PROJECT_SOURCE_DIR}/src/include ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(tervik_scalar_only PRIVATE LANGFUNC_BUILD TERVIK_BUILD LANGFUNC_SCALAR_ONLY)
target_link_options(tervik_scalar_only PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/lib/tervik.map -Wl,-z,defs)
add_dependencies(scalar_only_build tervik_scalar_only)
