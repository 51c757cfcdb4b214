// Temporary files that never outlive the run.  Each is deleted by the system
// when its handle closes, however the process ends (even when it is killed):
// a scratch file is created so, in one call; an output's temporary is marked
// for deletion just after its creation, and only keep_temporary() clears the
// mark once the output is complete.  Ctrl-C, Ctrl-Break and closing the
// console close every temporary and end the run with exit status 130.
#ifndef TERVIK_TOOL_TEMPORARY_H
#define TERVIK_TOOL_TEMPORARY_H

#include <windows.h>

#include <string>

namespace tool {

constexpr int kInterrupted = 130;

// A new scratch file at `path` for reading and writing, never to be kept;
// INVALID_HANDLE_VALUE with `error` set to the system's reason when it
// cannot be created.
HANDLE create_temporary(const std::string& path, std::string& error);

// The same for an output's temporary, which keep_temporary() may keep.  A
// kill in the one system call between its creation and its deletion mark
// leaves it behind.
HANDLE create_output_temporary(const std::string& path, std::string& error);

// Clears the deletion mark and closes the file, which then stays; false with
// `error` set when the mark cannot be cleared (the file is gone then).
bool keep_temporary(HANDLE file, std::string& error);

// Closes the file, which the system then removes.
void close_temporary(HANDLE file);

// Installs the console control handler.
void handle_interrupts();

// Ends the thread that handle_interrupts started to take SIGINT under Wine,
// and returns once it has ended: at the run's end, so that no thread of the
// tool's own is alive when the process goes (threads.h).  An interruption
// from then on is not taken, and the run ends with its own status.
void stop_taking_interrupts();

// The command that an interruption names: "tervik: sort: interrupted".
void name_interrupted_command(const char* command);

// Whether a progress line is on standard error, for the handler to clear.
void show_progress(bool shown);

}  // namespace tool

#endif
