# The instruction sets of this build, read from the registry
# (src/base/instruction_sets.h): one row X(Name, name, "registers") a line,
# those of a processor inside LANGFUNC_X86(...) or LANGFUNC_ARM64(...).
#   TERVIK_INSTRUCTION_SETS            the names of the sets built, in order
#   TERVIK_INSTRUCTION_SETS_LEFT_OUT   the names of the registry's other sets
#   TERVIK_INSTRUCTION_SET_REGISTERS   each built set's registers, as
#                                      name=expression (for the listing check)
# tervik_sources_of_sets(VARIABLE) then drops from the list VARIABLE the
# files named by a set left out (narrow_avx2.cpp, paths_sse2.cpp) and those
# named by a processor whose sets are left out (instruction_set_x86.cpp).
option(TERVIK_SCALAR_ONLY "Build the scalar path alone, as for a processor without the registry's other sets" OFF)

set(TERVIK_INSTRUCTION_SET_REGISTRY ${PROJECT_SOURCE_DIR}/src/base/instruction_sets.h)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TERVIK_INSTRUCTION_SET_REGISTRY})

# The processors of the registry, and the one this build is for.
set(TERVIK_PROCESSORS x86 arm64)
set(TERVIK_PROCESSOR "")
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86_64|AMD64|amd64|x86)$")
  set(TERVIK_PROCESSOR x86)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|ARM64|arm64)$")
  set(TERVIK_PROCESSOR arm64)
endif()
if(TERVIK_SCALAR_ONLY)
  set(TERVIK_PROCESSOR "")
  add_compile_definitions(LANGFUNC_SCALAR_ONLY)
endif()

set(TERVIK_INSTRUCTION_SETS)
set(TERVIK_INSTRUCTION_SETS_LEFT_OUT)
set(TERVIK_INSTRUCTION_SET_REGISTERS)
# The rows, with the comments (which show a row's form) taken out first.
file(READ ${TERVIK_INSTRUCTION_SET_REGISTRY} tervik_registry)
string(REGEX REPLACE "//[^\n]*" "" tervik_registry "${tervik_registry}")
string(REGEX MATCHALL "(LANGFUNC_[A-Z0-9]+\\()?X\\([A-Za-z0-9]+, [a-z0-9]+, \"[^\"]*\"\\)" tervik_rows "${tervik_registry}")
foreach(row IN LISTS tervik_rows)
  string(REGEX MATCH "X\\([A-Za-z0-9]+, ([a-z0-9]+), \"([^\"]*)\"\\)" found "${row}")
  set(name ${CMAKE_MATCH_1})
  set(registers "${CMAKE_MATCH_2}")
  set(processor "")
  if(row MATCHES "LANGFUNC_([A-Z0-9]+)\\(X")
    string(TOLOWER ${CMAKE_MATCH_1} processor)
  endif()
  if(processor STREQUAL "" OR processor STREQUAL TERVIK_PROCESSOR)
    list(APPEND TERVIK_INSTRUCTION_SETS ${name})
    list(APPEND TERVIK_INSTRUCTION_SET_REGISTERS "${name}=${registers}")
  else()
    list(APPEND TERVIK_INSTRUCTION_SETS_LEFT_OUT ${name})
  endif()
endforeach()
if(NOT TERVIK_INSTRUCTION_SETS)
  message(FATAL_ERROR "no instruction set read from ${TERVIK_INSTRUCTION_SET_REGISTRY}")
endif()

# OUT: IN without the files of the sets LEFT_OUT and of the processors
# other than PROCESSOR.
function(tervik_drop_sources out processor left_out)
  set(sources ${ARGN})
  foreach(name IN LISTS left_out)
    list(FILTER sources EXCLUDE REGEX "_${name}\\.(cpp|S)$")
  endforeach()
  foreach(other IN LISTS TERVIK_PROCESSORS)
    if(NOT other STREQUAL processor)
      list(FILTER sources EXCLUDE REGEX "_${other}\\.(cpp|S)$")
    endif()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(tervik_sources_of_sets variable)
  tervik_drop_sources(sources "${TERVIK_PROCESSOR}" "${TERVIK_INSTRUCTION_SETS_LEFT_OUT}" ${${variable}})
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# The sources of a build of the scalar set alone: OUT is IN without the
# files of every other set of the registry and of every processor.
function(tervik_scalar_sources out)
  set(others ${TERVIK_INSTRUCTION_SETS} ${TERVIK_INSTRUCTION_SETS_LEFT_OUT})
  list(POP_FRONT others)
  tervik_drop_sources(sources "" "${others}" ${ARGN})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
