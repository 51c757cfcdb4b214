// What the figures were measured on: processor, loader, process code pages.
#ifndef TERVIK_BENCH_MACHINE_H
#define TERVIK_BENCH_MACHINE_H

#include <string>

namespace bench {

std::string processor_name();
std::string wine_version();  // empty when not under Wine

// The system functions must run with Windows-1251 and CP866, the code pages
// of tervik's byte tables, or their ratios compare different jobs.
bool cyrillic_code_pages();

}  // namespace bench

#endif
