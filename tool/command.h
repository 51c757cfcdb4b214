// What every subcommand of tervik.exe shares: the command table, the exit
// codes and the one way of reporting an error.
#ifndef TERVIK_TOOL_COMMAND_H
#define TERVIK_TOOL_COMMAND_H

#include <cstddef>
#include <string>
#include <vector>

#include "options.h"

namespace tool {

// Exit codes: 0 success, 1 a failure of the work, 2 a usage error, 130 an
// interrupted run (temporary.h).
constexpr int kOk = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

struct Command {
    const char* name;
    const char* summary;   // one line for `tervik --help`
    const char* operands;  // after the options in the synopsis: "[FILE]", "DIR"
    std::size_t most_operands;
    bool uses_module;  // tervik.dll is loaded before the command runs
    std::vector<Option> options;
    const char* details;  // the paragraph of `tervik help COMMAND`
    int (*run)(const Arguments& args);
};

// The commands, one a file (NAME_command.cpp; the five byte filters in
// filter_commands.cpp): each takes the parsed arguments and returns the exit
// status.
int info_command(const Arguments& args);
int locale_command(const Arguments& args);
int check_command(const Arguments& args);
int install_command(const Arguments& args);
int sort_command(const Arguments& args);
int upper_command(const Arguments& args);
int lower_command(const Arguments& args);
int to_oem_command(const Arguments& args);
int from_oem_command(const Arguments& args);
int decode_command(const Arguments& args);
int encode_command(const Arguments& args);

// The table of subcommands (command_table.cpp).
const std::vector<Command>& commands();

// Looks a command up by name (null when there is none).
const Command* find(const std::string& name);

// The full help of a command.
std::string help(const Command& command);

// One line on standard error, "tervik: <message>"; returns `code`.
int fail(int code, const std::string& message);

// Text in Windows-1257, shown as UTF-8, through the module's MultiByteToWideChar.
std::string cp1257_to_utf8(const std::string& text);

}  // namespace tool

#endif
