// tervik upper|lower|to-oem|from-oem [-i FILE] [-o FILE]: byte filters from
// standard input (or FILE) to standard output (or FILE) through the buffer
// exports, one bounded block at a time.
#include <string>
#include <vector>

#include "cli.h"
#include "langfunc.h"
#include "stream.h"

namespace {

using Filter = void (*)(char* block, DWORD size);

void upper(char* block, DWORD size) { CharUpperBuffA(block, size); }
void lower(char* block, DWORD size) { CharLowerBuffA(block, size); }
void to_oem(char* block, DWORD size) { CharToOemBuffA(block, block, size); }
void from_oem(char* block, DWORD size) { OemToCharBuffA(block, block, size); }

struct Paths {
    std::string input;
    std::string output;
};

// -i FILE and -o FILE, each at most once; false with `error` set otherwise.
bool parse(const std::vector<std::string>& args, Paths& paths, std::string& error)
{
    bool seen_input = false, seen_output = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool input = a == "-i", output = a == "-o";
        if (!input && !output) {
            error = "unexpected argument '" + a + "'";
            return false;
        }
        if (i + 1 == args.size()) {
            error = "'" + a + "' needs a file name";
            return false;
        }
        bool& seen = input ? seen_input : seen_output;
        if (seen) {
            error = "'" + a + "' given twice";
            return false;
        }
        seen = true;
        (input ? paths.input : paths.output) = args[++i];
    }
    return true;
}

int run_filter(const char* name, Filter filter, const std::vector<std::string>& args)
{
    Paths paths;
    std::string error;
    if (!parse(args, paths, error)) return cli::fail(cli::kUsage, std::string(name) + ": " + error);
    cli::Input input;
    cli::Output output;
    if (!input.open(paths.input, error) || !output.open(paths.output, error))
        return cli::fail(cli::kFailure, std::string(name) + ": " + error);
    cli::Progress progress(name, input.size());
    std::vector<char> block(cli::kBlockSize);
    std::size_t got = 0;
    while (true) {
        if (!input.read(block.data(), block.size(), got))
            return cli::fail(cli::kFailure, std::string(name) + ": cannot read " + input.name());
        if (got == 0) break;
        filter(block.data(), static_cast<DWORD>(got));
        if (!output.write(block.data(), got))
            return cli::fail(cli::kFailure, std::string(name) + ": cannot write " + output.name());
        progress.advance(static_cast<long long>(got));
    }
    if (!output.commit(error)) return cli::fail(cli::kFailure, std::string(name) + ": " + error);
    return cli::kOk;
}

}  // namespace

int run_upper(const std::vector<std::string>& args) { return run_filter("upper", upper, args); }
int run_lower(const std::vector<std::string>& args) { return run_filter("lower", lower, args); }
int run_to_oem(const std::vector<std::string>& args) { return run_filter("to-oem", to_oem, args); }
int run_from_oem(const std::vector<std::string>& args) { return run_filter("from-oem", from_oem, args); }
