# What makes the native tree the one ctest run of make test (run by
# scripts/run-tests.sh as `ctest --test-dir build/native`): the tests of the
# other trees of TERVIK_TEST_TREES (the Windows trees, the ARM64 one, the
# fuzz tree), included by their own CTestTestfile.cmake, and the Python
# module's and the SQLite extension's pytest suites, each one test.  The
# summary ctest prints at the end is the run's.
set(TERVIK_TEST_TREES "" CACHE STRING "Other build trees (;-separated) whose tests a ctest run of this tree runs too")
set(subdirs "")
foreach(tree IN LISTS TERVIK_TEST_TREES)
  string(APPEND subdirs "subdirs(\"${tree}\")\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/other-test-trees.cmake CONTENT "${subdirs}")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/other-test-trees.cmake)

# The pytest suites: the module installed into TERVIK_PYTHON's venv and the
# release tree's SQLite extension, the host tool of the first Windows tree
# for the orders they are held to.  COST: the SQLite suite's million rows
# take the longest of all the tests, so it starts first in a tree without
# times.
if(TERVIK_PYTHON AND TERVIK_RELEASE_TREE AND TERVIK_WINDOWS_TREES)
  list(GET TERVIK_WINDOWS_TREES 0 tree)
  foreach(suite_folder_cost python_module:python:5 sqlite_extension:sqlite:40)
    string(REPLACE ":" ";" suite_folder_cost ${suite_folder_cost})
    list(GET suite_folder_cost 0 suite)
    list(GET suite_folder_cost 1 folder)
    list(GET suite_folder_cost 2 cost)
    add_test(NAME ${suite} COMMAND ${TERVIK_PYTHON} -m pytest -q -p no:cacheprovider ${PROJECT_SOURCE_DIR}/tests/${folder}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
    set_tests_properties(${suite} PROPERTIES COST ${cost} TIMEOUT 600 ENVIRONMENT
      "TERVIK_TOOL=${tree}/wine-tool-run ${tree}/bin/tervik-recording.exe;TERVIK_SQLITE_EXTENSION=${TERVIK_RELEASE_TREE}/sqlite/tervik_sqlite.so")
  endforeach()
endif()
