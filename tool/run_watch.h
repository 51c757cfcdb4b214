// Two moments of a run that a build of the tool may watch: its start, and
// its end with the exit status, from wmain or from the console control
// handler just before it ends the process.  The release watches neither
// (run_watch.cpp).  The tests' build of the tool links
// tests/tool/exit_record.cpp in its place, which writes the status down for
// the runner that tells Wine's own faults apart (scripts/wine-tool-run.in).
// From the handler, a definition may allocate nothing and take no lock: the
// main thread is stopped by then and may hold one.
#ifndef TERVIK_TOOL_RUN_WATCH_H
#define TERVIK_TOOL_RUN_WATCH_H

namespace tool {

void watch_run_start();
void watch_run_end(unsigned status);

}  // namespace tool

#endif
