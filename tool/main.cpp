// tervik.exe: try the language module from the command line.  Arguments come
// from the wide command line and are handled as UTF-8.
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "cli.h"
#include "module.h"
#include "temporary.h"
#include "text.h"
#include "wine_host.h"

namespace {

void print_help()
{
    std::printf("usage: tervik <command> [options] [arguments]\n\n"
                "Runs the exports of tervik.dll, found beside this program.\n\n"
                "Commands:\n");
    for (const auto& c : cli::commands()) std::printf("  %-10s %s\n", c.name, c.summary);
    std::printf("\n'tervik help COMMAND' or 'tervik COMMAND --help' describes a command and every option;\n"
                "'tervik --version' prints the version.\n");
}

int run_command(const cli::Command& command, const std::vector<std::string>& args)
{
    const std::string see = " (see tervik help " + std::string(command.name) + ")";
    cli::Arguments parsed;
    std::string error;
    std::vector<cli::Option> options = command.options;
    options.push_back(cli::kHelpOption);
    if (!cli::parse(options, args, parsed, error)) return cli::fail(cli::kUsage, command.name + (": " + error) + see);
    if (parsed.has("help")) {
        std::fputs(cli::help(command).c_str(), stdout);
        return cli::kOk;
    }
    const auto& operands = parsed.positional();
    if (operands.size() > command.most_operands)
        return cli::fail(cli::kUsage, std::string(command.name) + ": unexpected argument '" +
                                          operands[command.most_operands] + "'" + see);
    cli::name_interrupted_command(command.name);
    if (command.uses_module && !tool::load_module(error))
        return cli::fail(cli::kFailure, std::string(command.name) + ": " + error);
    try {
        return command.run(parsed);
    } catch (const std::bad_alloc&) {
        return cli::fail(cli::kFailure, std::string(command.name) + ": not enough memory");
    }
}

int run(const std::vector<std::string>& args)
{
    if (args.empty()) return cli::fail(cli::kUsage, "missing command (see tervik --help)");
    const std::string& name = args.front();
    if (name == "--help" || name == "-h" || (name == "help" && args.size() == 1)) {
        print_help();
        return cli::kOk;
    }
    if (name == "help") {
        const cli::Command* command = cli::find(args[1]);
        if (!command || args.size() > 2)
            return cli::fail(cli::kUsage, "help: unknown command '" + args[1] + "' (see tervik --help)");
        std::fputs(cli::help(*command).c_str(), stdout);
        return cli::kOk;
    }
    if (name == "--version") {
        std::printf("tervik %s\n", TERVIK_VERSION);
        return cli::kOk;
    }
    if (!name.empty() && name[0] == '-') return cli::fail(cli::kUsage, "unknown option '" + name + "' (see tervik --help)");
    const cli::Command* command = cli::find(name);
    if (command == nullptr) return cli::fail(cli::kUsage, "unknown command '" + name + "' (see tervik --help)");
    return run_command(*command, std::vector<std::string>(args.begin() + 1, args.end()));
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    cli::handle_interrupts();
    tool::stop_with_parent();
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.push_back(cli::utf8(argv[i]));
    errno = 0;
    int status = run(args);
    // Output lost on the way to standard output is a failure too.  The error
    // may have come with an earlier write, whose errno is kept.
    const int earlier = errno;
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int code = errno != 0 ? errno : earlier;
        const char* why = code == ENOSPC  ? "disk full"
                          : code == EPIPE ? "the pipe was closed"
                          : code != 0     ? std::strerror(code)
                                          : "write error";
        std::fprintf(stderr, "tervik: cannot write standard output: %s\n", why);
        status = cli::kFailure;
    }
    return status;
}
