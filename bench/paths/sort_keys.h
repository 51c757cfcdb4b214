// The sort key's throughput, reported after the table of the paths.
#ifndef TERVIK_BENCH_SORT_KEYS_H
#define TERVIK_BENCH_SORT_KEYS_H

void report_sort_keys();

#endif
