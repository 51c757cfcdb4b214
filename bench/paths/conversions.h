// The conversions against glibc's iconv, reported after the sort keys.
#ifndef TERVIK_BENCH_CONVERSIONS_H
#define TERVIK_BENCH_CONVERSIONS_H

void report_conversions();

#endif
