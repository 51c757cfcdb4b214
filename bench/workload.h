// What the workload groups share: the functions, the settings, the report,
// and the step from the contenders of one workload to its row.
#ifndef TERVIK_BENCH_WORKLOAD_H
#define TERVIK_BENCH_WORKLOAD_H

#include "api.h"
#include "instruction_set.h"
#include "report.h"
#include "timing.h"

#include <string>

namespace bench {

struct Context {
    const Api& api;
    const Settings& settings;
    Report& report;
    std::string filter;  // run only workloads whose name contains it

    bool wanted(const std::string& workload) const;
    // Sizes of the long inputs, smaller under --quick.
    size_t long_size() const;    // 16 MiB
    size_t string_size() const;  // 1 MiB
};

// One workload: its contenders (loop and copy may stay empty) and its figures.
struct Job {
    Row row;
    Contender tervik, system, loop, copy;
};

// Times the contenders that are present and adds the row.
void measure(const Context& context, Job& job, const Agreement& agreement);

// Compares the outputs of tervik and the system byte by byte; `designed`
// (may be null) tells which differences are there by design, from the input
// byte and the two outputs.
using Designed = bool (*)(unsigned char input, unsigned char tervik, unsigned char system);
Agreement compare_bytes(const char* input, const char* tervik, const char* system, size_t size,
                        Designed designed);

// The bytes 0..255 in order, the input of the table checks.
const char* all_bytes();

// A result kept where the compiler cannot drop the work that made it.
extern volatile long sink;

// The workload groups, one per concern.
void run_case_workloads(const Context& context);
void run_oem_workloads(const Context& context);
void run_class_workloads(const Context& context);
void run_collate_workloads(const Context& context);
void run_locale_workloads(const Context& context);
void run_codepage_workloads(const Context& context);

std::string mib(size_t bytes);  // "16 MiB"

// The path tervik.dll runs on this CPU for an export whose widest path is
// `widest`: the DLL chooses by CPUID and XGETBV, from the same source that
// is compiled into the benchmark.
std::string path_up_to(langfunc::InstructionSet widest);

// The figure against memcpy of a row that ran `path`: `avx512` where the
// AVX-512 path ran, `other` on the paths before it.
double copy_goal(const std::string& path, double avx512, double other);

}  // namespace bench

#endif
