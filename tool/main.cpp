// tervik.exe: try the language module from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "cli.h"

namespace {

void print_help()
{
    std::printf("usage: tervik <command> [options]\n\n"
                "Runs the exports of tervik.dll, found beside this program.\n\n"
                "Commands:\n");
    for (const auto& c : cli::commands()) std::printf("  %-10s %s\n", c.name, c.summary);
    std::printf("\n'tervik <command> --help' describes a command; 'tervik --version' prints the version.\n");
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return cli::fail(cli::kUsage, "missing command (see tervik --help)");
    const std::string name = args.front();
    if (name == "--help" || name == "-h" || name == "help") {
        print_help();
        return cli::kOk;
    }
    if (name == "--version") {
        std::printf("tervik %s\n", TERVIK_VERSION);
        return cli::kOk;
    }
    if (!name.empty() && name[0] == '-') return cli::fail(cli::kUsage, "unknown option '" + name + "' (see tervik --help)");
    const cli::Command* command = cli::find(name);
    if (command == nullptr) return cli::fail(cli::kUsage, "unknown command '" + name + "' (see tervik --help)");
    args.erase(args.begin());
    if (cli::wants_help(*command, args)) return cli::kOk;
    return command->run(args);
}
