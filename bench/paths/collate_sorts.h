// CompareStringA sorting words on each path, beside the plain loop it is
// measured against, reported after the table of the paths.
#ifndef TERVIK_BENCH_COLLATE_SORTS_H
#define TERVIK_BENCH_COLLATE_SORTS_H

void report_collate_sorts();

#endif
