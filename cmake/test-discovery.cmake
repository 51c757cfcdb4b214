# How the tests are built and registered.
#
# tervik_discover_tests(TARGET [SUFFIX s] [ARGS a...] [PROPERTIES p...]):
# each TEST of a gtest executable becomes its own ctest test, named
# <file>.<Suite>.<Test>[<suffix>] after its file (TARGET without a leading
# native_ and the trailing _test), after x86. or x64. in the Windows trees
# (TERVIK_TEST_PREFIX), so that `ctest -j` spreads one
# executable's tests over the jobs.  The list is read when ctest starts
# (PRE_TEST), not at build time: the Windows executables list their tests
# under Wine, and ctest asks again only when an executable is newer than its
# list.  The first Wine process in a fresh prefix makes the prefix, which
# takes tens of seconds on a busy machine; hence the long discovery timeout.
# A parameterised test is named by its instance's own name, without the
# printed value (NO_PRETTY_VALUES): ctest would otherwise keep the value's
# bytes, addresses among them, in the name.
include(GoogleTest)

# The options of the tests' own code: the code under test keeps its -O2, the
# tests take -O1, which compiles them in about two thirds of the time.
set(TERVIK_TEST_OPTIONS ${TERVIK_WARNINGS} -O1)

function(tervik_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SUFFIX;WORKING_DIRECTORY" "ARGS;PROPERTIES")
  string(REGEX REPLACE "^native_" "" file ${target})
  string(REGEX REPLACE "_test$" "" file ${file})
  if(NOT arg_WORKING_DIRECTORY)
    set(arg_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(options)
  if(arg_SUFFIX)
    list(APPEND options TEST_SUFFIX ${arg_SUFFIX})
  endif()
  if(arg_ARGS)
    list(APPEND options EXTRA_ARGS ${arg_ARGS})
  endif()
  if(arg_PROPERTIES)
    list(APPEND options PROPERTIES ${arg_PROPERTIES})
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 300
    NO_PRETTY_VALUES
    TEST_PREFIX ${TERVIK_TEST_PREFIX}${file}.
    WORKING_DIRECTORY ${arg_WORKING_DIRECTORY}
    ${options})
endfunction()
