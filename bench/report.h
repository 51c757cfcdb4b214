// The results: one row per workload, printed as each finishes and again as
// one table at the end, with the figures each export has to reach.
#ifndef TERVIK_BENCH_REPORT_H
#define TERVIK_BENCH_REPORT_H

#include <string>
#include <vector>

namespace bench {

// The agreement of tervik with the system before timing: cases compared,
// cases that differ by design, and cases that differ although they should not.
struct Agreement {
    long compared = 0;
    long by_design = 0;
    long unexpected = 0;
    std::string what;         // "bytes", "code units", "pairs", "types"
    std::string design_note;  // why the differences by design are there
    std::string first_unexpected;

    void add(bool same, bool designed, const std::string& where);
    void merge(const Agreement& other);
    void print(const char* label) const;
};

struct Row {
    std::string workload;
    std::string unit;           // "Mchar/s", "Mcall/s", "sort/s"
    double units_per_pass = 0;  // in the unit, per pass
    // Seconds per pass; 0 where the contender is absent.
    double tervik = 0, system = 0, loop = 0, copy = 0;
    double copy_mbytes = 0;  // bytes memcpy moves per pass, in millions
    double want_vs_system = 1.0;
    double want_vs_loop = 0;  // 0: no figure against the loop
    double want_vs_copy = 0;  // characters per memcpy byte; 0: no figure
    std::string path;         // the instruction set tervik's code ran
    std::string differences;  // by design, e.g. "24/256 bytes"
    bool unexpected = false;  // tervik disagreed where it should not
};

Row make_row(const std::string& workload, const std::string& unit, double units_per_pass);

class Report {
public:
    void add(const Row& row);
    void skip(const std::string& workload, const std::string& reason);
    void print_table() const;
    void print_summary() const;
    // The rows as comma-separated values, one line each after a header;
    // false when the file cannot be written.
    bool write_csv(const std::string& file) const;
    // 1 when tervik disagreed with the system where it should not, else 0; a
    // figure missed is reported, not failed, as one run on a noisy machine
    // proves little.
    int exit_code() const;

private:
    std::vector<Row> rows_;
    std::vector<std::string> skipped_;
};

}  // namespace bench

#endif
