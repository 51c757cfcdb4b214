// Temporary files that never outlive the run.  Each is created marked for
// deletion, so that the system removes it when its handle closes, however the
// process ends (even when it is killed); only keep_temporary() clears the mark
// of an output that is complete.  Ctrl-C, Ctrl-Break and closing the console
// close every temporary and end the run with exit status 130.
#ifndef TERVIK_TOOL_TEMPORARY_H
#define TERVIK_TOOL_TEMPORARY_H

#include <windows.h>

#include <string>

namespace cli {

constexpr int kInterrupted = 130;

// A new file at `path` for reading and writing; INVALID_HANDLE_VALUE with
// `error` set to the system's reason when it cannot be created.
HANDLE create_temporary(const std::string& path, std::string& error);

// Clears the deletion mark and closes the file, which then stays; false with
// `error` set when the mark cannot be cleared (the file is gone then).
bool keep_temporary(HANDLE file, std::string& error);

// Closes the file, which the system then removes.
void close_temporary(HANDLE file);

// Installs the console control handler.
void handle_interrupts();

}  // namespace cli

#endif
