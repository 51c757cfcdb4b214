// What every subcommand of tervik.exe shares: its arguments, error reporting
// with the tool's exit codes, and binary standard streams.
#ifndef TERVIK_TOOL_CLI_H
#define TERVIK_TOOL_CLI_H

#include <string>
#include <vector>

namespace cli {

// Exit codes: 0 success, 1 a failure of the work, 2 a usage error.
constexpr int kOk = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

struct Command {
    const char* name;
    const char* summary;
    const char* usage;  // printed by --help, after "usage: tervik "
    int (*run)(const std::vector<std::string>& args);
};

// The table of subcommands (commands.cpp).
const std::vector<Command>& commands();

// One line on standard error, "tervik: <message>"; returns `code`.
int fail(int code, const std::string& message);

// True when `args` asks for help; prints the command's usage then.
bool wants_help(const Command& command, const std::vector<std::string>& args);

// Looks a command up by name (null when there is none).
const Command* find(const std::string& name);

// Puts standard input and output in binary mode (no CR/LF translation).
void binary_stdio();

// A temporary file name beside `path`, unique to this process, for output
// that is renamed over `path` only once it is complete.
std::string temporary_beside(const std::string& path);

// Text in Windows-1257, shown as UTF-8 (through MultiByteToWideChar).
std::string cp1257_to_utf8(const std::string& text);

}  // namespace cli

#endif
