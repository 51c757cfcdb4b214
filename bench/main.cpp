// tervik_bench: each export of tervik.dll against the system function of the
// same name, on the same inputs, beside the plain loop that does the same job.
//
//   tervik_bench [--quick] [--csv FILE] [WORKLOAD-SUBSTRING]
//
// --csv also writes the rows to FILE, for the chart (bench/chart.gp).
// Run with the process code pages 1251/866 (under Wine: LC_ALL=ru_RU.UTF-8).
#include "api.h"
#include "machine.h"
#include "workload.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Exit status for a command line that cannot be parsed. main returns 1 instead for the wrong code
// pages, an Api that does not resolve or a CSV file it cannot write.
constexpr int kUsage = 2;

int usage()
{
    std::fprintf(stderr, "usage: tervik_bench [--quick] [--csv FILE] [WORKLOAD-SUBSTRING]\n");
    return kUsage;
}

void print_machine()
{
    SYSTEM_INFO info;
    GetNativeSystemInfo(&info);
    std::string wine = bench::wine_version();
    // Outside Wine the version is empty, so the last two %s both print nothing and the line ends
    // after the processor count.
    std::printf("machine: %s, %lu logical processors%s%s\n", bench::processor_name().c_str(),
                info.dwNumberOfProcessors, wine.empty() ? "" : ", Wine ", wine.c_str());
    std::printf("process code pages: ANSI %u, OEM %u\n", GetACP(), GetOEMCP());
    std::printf("instruction set tervik.dll chooses here: %s (each row names the path its export ran)\n",
                bench::path_up_to(langfunc::InstructionSet::Avx512).c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    bench::Settings settings{7, 0.020, false};
    std::string filter, csv;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) settings = {3, 0.005, true};
        else if (std::strcmp(argv[i], "--csv") == 0 && i + 1 < argc) csv = argv[++i];
        else if (argv[i][0] == '-' || !filter.empty()) return usage();
        else filter = argv[i];
    }

    print_machine();
    // Checked before any workload runs: with other code pages the system functions would do a
    // different job, and the ratios would mean nothing.
    if (!bench::cyrillic_code_pages()) {
        std::fprintf(stderr, "tervik_bench: the system functions must run with ANSI 1251 and OEM 866 "
                             "(under Wine set LC_ALL=ru_RU.UTF-8); no ratios reported\n");
        return 1;
    }
    bench::Api api;
    if (!bench::resolve(api)) return 1;
    std::printf("median of %d measurements of at least %.0f ms each; Mchar/s and Mcall/s are millions of\n"
                "characters or calls per second, kword/s thousands of words sorted per second;\n"
                "t/sys and t/loop are tervik's throughput over the system's and the plain loop's\n\n",
                settings.rounds, settings.min_seconds * 1000);

    bench::Report report;
    bench::Context context{api, settings, report, filter};
    bench::run_case_workloads(context);
    bench::run_oem_workloads(context);
    bench::run_class_workloads(context);
    bench::run_collate_workloads(context);
    bench::run_locale_workloads(context);
    bench::run_codepage_workloads(context);

    report.print_table();
    report.print_summary();
    // The table and summary are already printed here, so a failed write loses only the file. It
    // returns 1 in place of the report's own exit code.
    if (!csv.empty() && !report.write_csv(csv)) {
        std::fprintf(stderr, "tervik_bench: cannot write %s\n", csv.c_str());
        return 1;
    }
    return report.exit_code();
}
