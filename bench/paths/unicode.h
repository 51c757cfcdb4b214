// libtervik's UTF-8 functions against glibc's iconv(3), reported last.
#ifndef TERVIK_BENCH_UNICODE_H
#define TERVIK_BENCH_UNICODE_H

void report_unicode();

#endif
