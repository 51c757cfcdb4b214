// The exit status, written down for the tests that run the tool under Wine.
// This Wine's own process now and then dies of SIGSEGV (status 139) after
// the Windows program has ended, which loses the program's status, and more
// rarely fails at its start, before the program runs.  When
// TERVIK_EXIT_RECORD names a file, the tool creates it as it starts and
// writes "exit N" there as the last thing it does, so that either can be
// told from a run of the tool that failed (scripts/wine-tool-run.in).
#ifndef TERVIK_TOOL_EXIT_RECORD_H
#define TERVIK_TOOL_EXIT_RECORD_H

namespace tool {

// Creates the file that TERVIK_EXIT_RECORD names, empty; nothing without it.
void open_exit_record();

// Writes "exit STATUS" to that file and closes it.  It allocates nothing,
// so that the console control handler may call it while the main thread,
// stopped, holds the heap's lock.
void record_exit(unsigned status);

}  // namespace tool

#endif
