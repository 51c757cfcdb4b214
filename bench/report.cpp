/*
 * Turns timing results into ratios, table lines, a CSV file and an exit status. Rows carry seconds
 * per pass, with 0 for a contender that did not run, so an optional time is tested before anything
 * is divided by it. One function decides which figures a row misses, and both the table lines and
 * the summary go through it, so they agree. Report keeps copies of its rows, to print each when
 * added and again in the final table.
 */
#include "report.h"

#include <cstdio>

namespace bench {
namespace {

// Divides without a test: row.tervik has to be a measured time, and callers check the other
// contenders first.
double throughput(const Row& row, double seconds) { return row.units_per_pass / seconds; }

// Above 1 means tervik is faster: 2 ms against 6 ms gives 3.
double ratio(double tervik_seconds, double other_seconds) { return other_seconds / tervik_seconds; }

// tervik's characters per byte that memcpy moves in the same time; 0
// without a memcpy contender.
double per_copy_byte(const Row& row)
{
    if (row.copy <= 0 || row.copy_mbytes <= 0) return 0;
    // With units_per_pass in millions of characters the millions cancel: 16 in 4 ms against 16 MB
    // in 2 ms is 4000 / 8000 = 0.5.
    return (row.units_per_pass / row.tervik) / (row.copy_mbytes / row.copy);
}

std::string cell(double value, const char* format)
{
    // Callers pass 0 for a contender that did not run.
    if (value <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The figures the row misses, empty when it reaches all of them.
std::string shortfall(const Row& row)
{
    std::string missed;
    if (row.unexpected) missed += "disagrees; ";
    // Compares the unrounded ratio, so 1.996 misses a figure of 2.0 although the table shows 2.00.
    if (row.system > 0 && ratio(row.tervik, row.system) < row.want_vs_system)
        missed += "t/sys < " + cell(row.want_vs_system, "%.1f") + "; ";
    if (row.want_vs_loop > 0 && row.loop > 0 && ratio(row.tervik, row.loop) < row.want_vs_loop)
        missed += "t/loop < " + cell(row.want_vs_loop, "%.1f") + "; ";
    if (row.want_vs_copy > 0 && per_copy_byte(row) > 0 && per_copy_byte(row) < row.want_vs_copy)
        missed += "t/copy < " + cell(row.want_vs_copy, "%.1f") + "; ";
    // Drops the last "; ". Without the test, size() - 2 would wrap round on an empty string.
    if (!missed.empty()) missed.resize(missed.size() - 2);
    return missed;
}

void print_row(const Row& row)
{
    std::string missed = shortfall(row);
    std::printf("| %-44s | %-6s | %-7s | %9s | %9s | %6s | %9s | %6s | %9s | %6s | %-12s | %s |\n",
                row.workload.c_str(), row.path.c_str(), row.unit.c_str(),
                cell(throughput(row, row.tervik), "%.1f").c_str(),
                cell(row.system > 0 ? throughput(row, row.system) : 0, "%.1f").c_str(),
                cell(row.system > 0 ? ratio(row.tervik, row.system) : 0, "%.2f").c_str(),
                cell(row.loop > 0 ? throughput(row, row.loop) : 0, "%.1f").c_str(),
                cell(row.loop > 0 ? ratio(row.tervik, row.loop) : 0, "%.2f").c_str(),
                cell(row.copy > 0 ? row.copy_mbytes / row.copy : 0, "%.1f").c_str(),
                cell(per_copy_byte(row), "%.2f").c_str(),
                row.differences.empty() ? "none" : row.differences.c_str(),
                missed.empty() ? "ok" : missed.c_str());
}

void print_header()
{
    std::printf("| %-44s | %-6s | %-7s | %9s | %9s | %6s | %9s | %6s | %9s | %6s | %-12s | %s |\n",
                "workload", "path", "unit", "tervik", "system", "t/sys", "loop", "t/loop", "memcpy MB/s",
                "t/copy", "by design", "figures");
    // The 46 dashes cover the 44 characters of the workload column and a space on either side.
    std::printf("|%s|--------|---------|----------:|----------:|-------:|----------:|-------:|----------:|"
                "-------:|--------------|---------|\n",
                std::string(46, '-').c_str());
}

}  // namespace

Row make_row(const std::string& workload, const std::string& unit, double units_per_pass)
{
    Row row;
    row.workload = workload;
    row.unit = unit;
    row.units_per_pass = units_per_pass;
    return row;
}

void Agreement::add(bool same, bool designed, const std::string& where)
{
    ++compared;
    if (same) return;
    if (designed) {
        ++by_design;
    } else if (unexpected++ == 0) {
        // The count is tested before it goes up, so only the first unexpected case is kept.
        first_unexpected = where;
    }
}

void Agreement::merge(const Agreement& other)
{
    compared += other.compared;
    by_design += other.by_design;
    // Has to come before the counts are added: afterwards unexpected would no longer be 0 and the
    // other's first case would be lost.
    if (unexpected == 0 && other.unexpected) first_unexpected = other.first_unexpected;
    unexpected += other.unexpected;
}

void Agreement::print(const char* label) const
{
    // Agreeing cases are derived, not counted: 256 compared with 24 by design and none unexpected
    // leaves 232.
    std::printf("  check %s: %ld %s compared, %ld agree", label, compared, what.c_str(),
                compared - by_design - unexpected);
    if (by_design) std::printf(", %ld differ by design (%s)", by_design, design_note.c_str());
    if (unexpected) std::printf(", %ld DIFFER UNEXPECTEDLY (first: %s)", unexpected, first_unexpected.c_str());
    std::printf("\n");
}

void Report::add(const Row& row)
{
    rows_.push_back(row);
    print_row(row);
    // Pushes the line out of the stdio buffer, so progress shows even when the output goes to a
    // file.
    std::fflush(stdout);
}

void Report::skip(const std::string& workload, const std::string& reason)
{
    skipped_.push_back(workload + ": " + reason);
    std::printf("skipped %s: %s\n", workload.c_str(), reason.c_str());
    std::fflush(stdout);
}

void Report::print_table() const
{
    std::printf("\n");
    print_header();
    for (const Row& row : rows_) print_row(row);
    for (const std::string& line : skipped_) std::printf("skipped %s\n", line.c_str());
}

void Report::print_summary() const
{
    const Row* slowest = nullptr;
    for (const Row& row : rows_) {
        // Rows without a system time are passed over; on equal ratios the earlier row stays.
        if (row.system > 0 && (!slowest || ratio(row.tervik, row.system) < ratio(slowest->tervik, slowest->system)))
            slowest = &row;
    }
    if (slowest)
        std::printf("\nsmallest tervik/system ratio: %.2f (%s)\n", ratio(slowest->tervik, slowest->system),
                    slowest->workload.c_str());
    bool all_reached = true;
    for (const Row& row : rows_) {
        std::string missed = shortfall(row);
        if (missed.empty()) continue;
        if (all_reached) std::printf("below the figures:\n");
        all_reached = false;
        std::printf("  %s: %s\n", row.workload.c_str(), missed.c_str());
    }
    if (all_reached && !rows_.empty()) std::printf("every measured workload reaches its figures\n");
}

// Unlike in the table, absent contenders are written as 0 and skipped workloads are left out.
bool Report::write_csv(const std::string& file) const
{
    FILE* out = std::fopen(file.c_str(), "w");
    if (!out) return false;
    std::fprintf(out, "workload,path,unit,tervik,system,loop,memcpy_mbytes,t_sys,t_loop,t_copy\n");
    for (const Row& row : rows_) {
        auto value = [&](double seconds) { return seconds > 0 ? throughput(row, seconds) : 0; };
        std::fprintf(out, "\"%s\",%s,%s,%.3f,%.3f,%.3f,%.3f,%.4f,%.4f,%.4f\n", row.workload.c_str(),
                     row.path.c_str(), row.unit.c_str(), value(row.tervik), value(row.system), value(row.loop),
                     row.copy > 0 ? row.copy_mbytes / row.copy : 0, row.system > 0 ? ratio(row.tervik, row.system) : 0,
                     row.loop > 0 ? ratio(row.tervik, row.loop) : 0, per_copy_byte(row));
    }
    // Closing writes what stdio still holds, so a full disk may show first here.
    return std::fclose(out) == 0;
}

int Report::exit_code() const
{
    for (const Row& row : rows_)
        if (row.unexpected) return 1;
    return 0;
}

}  // namespace bench
