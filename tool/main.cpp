// tervik.exe: try the language module from the command line.  Arguments come
// from the wide command line and are handled as UTF-8.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "closed_pipe.h"
#include "command.h"
#include "module.h"
#include "run_watch.h"
#include "temporary.h"
#include "text.h"
#include "threads.h"
#include "wine_host.h"

namespace tool {

namespace {

void print_help()
{
    std::printf("usage: tervik <command> [options] [arguments]\n\n"
                "Runs the exports of tervik.dll, found beside this program.\n\n"
                "Commands:\n");
    for (const auto& c : commands()) std::printf("  %-10s %s\n", c.name, c.summary);
    std::printf("\n'tervik help COMMAND' or 'tervik COMMAND --help' describes a command and every option;\n"
                "'tervik --version' prints the version.\n");
}

int run_command(const Command& command, const std::vector<std::string>& args)
{
    const std::string see = " (see tervik help " + std::string(command.name) + ")";
    Arguments parsed;
    std::string error;
    std::vector<Option> options = command.options;
    options.push_back(kHelpOption);
    if (!parse(options, args, parsed, error)) return fail(kUsage, command.name + (": " + error) + see);
    if (parsed.has("help")) {
        std::fputs(help(command).c_str(), stdout);
        return kOk;
    }
    const auto& operands = parsed.positional();
    if (operands.size() > command.most_operands)
        return fail(kUsage, std::string(command.name) + ": unexpected argument '" +
                                operands[command.most_operands] + "'" + see);
    // An empty name would mean a standard stream, or the current directory.
    for (const char* option : {"input", "output", "temporary-directory"})
        if (parsed.has(option) && parsed.value(option).empty())
            return fail(kUsage, std::string(command.name) + ": '--" + option + "' needs a name, not ''" + see);
    for (const auto& operand : operands)
        if (operand.empty()) return fail(kUsage, std::string(command.name) + ": an empty argument" + see);
    name_interrupted_command(command.name);
    if (command.uses_module && !load_module(error))
        return fail(kFailure, std::string(command.name) + ": " + error);
    try {
        return command.run(parsed);
    } catch (const std::bad_alloc&) {
        return fail(kFailure, std::string(command.name) + ": not enough memory");
    }
}

// A usage error of the words before the commands: "tervik: help: ...".
int misused(const std::string& word, const std::string& message)
{
    return fail(kUsage, word + ": " + message + " (see tervik --help)");
}

int run(const std::vector<std::string>& args)
{
    if (args.empty()) return fail(kUsage, "missing command (see tervik --help)");
    const std::string& name = args.front();
    if (name == "--help" || name == "-h" || name == "help") {
        // `tervik help`, and `tervik help help`: the list of commands.
        if (args.size() > 2) return misused(name, "unexpected argument '" + args[2] + "'");
        if (args.size() == 1 || args[1] == "help") {
            print_help();
            return kOk;
        }
        const Command* command = find(args[1]);
        if (!command) return misused(name, "unknown command '" + args[1] + "'");
        std::fputs(help(*command).c_str(), stdout);
        return kOk;
    }
    if (name == "--version") {
        if (args.size() > 1) return misused(name, "unexpected argument '" + args[1] + "'");
        std::printf("tervik %s\n", TERVIK_VERSION);
        return kOk;
    }
    if (!name.empty() && name[0] == '-') return fail(kUsage, "unknown option '" + name + "' (see tervik --help)");
    const Command* command = find(name);
    if (command == nullptr) return fail(kUsage, "unknown command '" + name + "' (see tervik --help)");
    return run_command(*command, std::vector<std::string>(args.begin() + 1, args.end()));
}

// On a Linux host the tool's own lines (help, info, locale, messages) end
// in LF, as the lines of every other program there: the C library's text
// mode, which writes CR LF, is for Windows.  Data lines never go through
// the C library and keep their own ends either way.
void use_host_line_ends()
{
    if (!under_wine_on_linux()) return;
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

// Output lost on the way to standard output is a failure too, in the words
// the filters use for it, unless the reader has gone on a Linux host.  The
// system's error stays from the write that failed, however many came after
// it.
int flush_standard_output(const std::vector<std::string>& args, int status)
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return status;
    const unsigned long code = _doserrno;
    if (note_closed_pipe(code) || errno == EPIPE) note_closed_pipe(ERROR_NO_DATA);
    if (silent_on_closed_pipe()) return kClosedPipe;
    const std::string why = code != 0 ? reason(code) : errno == ENOSPC ? "disk full"
                                                                       : "write error";
    const std::string word = args.empty() ? "" : args.front() + ": ";
    std::fprintf(stderr, "tervik: %scannot write standard output: %s\n", word.c_str(), why.c_str());
    return kFailure;
}

}  // namespace

}  // namespace tool

int wmain(int argc, wchar_t** argv)
{
    tool::watch_run_start();
    tool::use_host_line_ends();
    tool::handle_interrupts();
    tool::stop_with_parent();
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(tool::utf8(argv[i]));
    _doserrno = 0;
    int status = tool::run(args);
    status = tool::flush_standard_output(args, status);
    if (tool::silent_on_closed_pipe()) status = tool::kClosedPipe;
    // The run's own threads end before it does (threads.h).
    tool::end_threads();
    tool::stop_taking_interrupts();
    tool::watch_run_end(static_cast<unsigned>(status));
    return status;
}
