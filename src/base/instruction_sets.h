// The registry of instruction sets: one row for each set that the fast paths
// are built for, in order, each set including the ones before it on its
// processor.  Everything that names the sets is made from these rows: the
// InstructionSet enumeration, the sets' names, the choice of the best one
// (base/instruction_set.cpp), paths_of (module/paths.cpp), the tests' main
// and their list of sets, the benchmark's columns, CMake's list of sets
// (cmake/instruction-sets.cmake reads this file) and the check of the DLL's
// listing (tests/win/check-instruction-sets.cmake).
//
//   X(Name, name, "registers")
//
// Name      the enumerator; its Paths table is kNamePaths in module/paths_name.cpp
// name      the namespace of its kernels, the suffix of its files
//           (narrow_name.cpp, byte_map_name.h), its name in --instruction-set=,
//           in the tests' names and in the benchmark; and runs_name(), which
//           says whether this CPU and system run it
// registers the registers of the DLL's listing (objdump, a regular
//           expression) that only functions of this set or a later one use
//
// A row inside LANGFUNC_X86(...) is built only for i686 and x86-64, one
// inside LANGFUNC_ARM64(...) only for ARM64, and neither in a build made with
// LANGFUNC_SCALAR_ONLY; the files named by a processor (instruction_set_x86.cpp)
// are built with its sets.  Keep one row a line: cmake/instruction-sets.cmake
// reads them line by line.  NEON names no registers: they are ARM64's
// baseline, which the compiler uses in every function.
#ifndef LANGFUNC_INSTRUCTION_SETS_H
#define LANGFUNC_INSTRUCTION_SETS_H

// clang-format off
#define LANGFUNC_INSTRUCTION_SETS(X)                  \
    X(Scalar, scalar, "")                             \
    LANGFUNC_X86(X(Sse2, sse2, "%xmm"))               \
    LANGFUNC_X86(X(Avx2, avx2, "%ymm"))               \
    LANGFUNC_X86(X(Avx512, avx512, "%zmm|%k[0-7]")) \
    LANGFUNC_ARM64(X(Neon, neon, ""))
// clang-format on

#if (defined(__i386__) || defined(__x86_64__)) && !defined(LANGFUNC_SCALAR_ONLY)
#define LANGFUNC_X86(row) row
#else
#define LANGFUNC_X86(row)
#endif

#if defined(__aarch64__) && !defined(LANGFUNC_SCALAR_ONLY)
#define LANGFUNC_ARM64(row) row
#else
#define LANGFUNC_ARM64(row)
#endif

#endif
