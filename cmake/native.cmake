# The native build: the tables and algorithms as a static library, with the
# platform layer's stand-ins, for sanitizers and fuzzing.

if(TERVIK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

add_library(langfunc STATIC ${LANGFUNC_CORE_SOURCES} ${LANGFUNC_NATIVE_SOURCES}
  ${PROJECT_SOURCE_DIR}/tests/support/platform_stand_ins.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/instruction_set_testing.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/utf8_blocks_testing.cpp)
target_include_directories(langfunc PUBLIC ${PROJECT_SOURCE_DIR}/src/include ${PROJECT_SOURCE_DIR}/lib/include ${PROJECT_SOURCE_DIR}/src/base ${PROJECT_SOURCE_DIR}/src
  ${PROJECT_SOURCE_DIR}/tests/support)
target_compile_definitions(langfunc PUBLIC LANGFUNC_BUILD)
target_compile_options(langfunc PRIVATE ${TERVIK_WARNINGS})

add_subdirectory(pe)  # the PE reader, tested here on fixtures
add_subdirectory(lib)  # libtervik
if(NOT TERVIK_SANITIZE)
  add_subdirectory(sqlite)  # the SQLite extension, loaded by programs built without sanitizers
  add_subdirectory(postgres)  # the PostgreSQL extension, loaded by the server
endif()

if(TERVIK_TESTS)
  # Debian's prebuilt GoogleTest (libgtest-dev): the native tests need no
  # build of it under the sanitizers, which see the code under test, not
  # the framework's.
  find_package(GTest CONFIG REQUIRED)
  add_library(gtest INTERFACE)
  target_link_libraries(gtest INTERFACE GTest::gtest)
  add_library(gtest_main INTERFACE)
  target_link_libraries(gtest_main INTERFACE GTest::gtest_main)
  find_package(Threads REQUIRED)
  add_subdirectory(tests/native)
  include(${PROJECT_SOURCE_DIR}/cmake/scalar-only.cmake)
  add_subdirectory(tests/lib)
  add_subdirectory(tests/postgres)
  include(${PROJECT_SOURCE_DIR}/cmake/test-run.cmake)
endif()

if(TERVIK_FUZZ)
  add_subdirectory(fuzz)
endif()

if(TERVIK_PATHS_BENCH)
  add_subdirectory(bench/paths)
endif()
