// tervik decode [-i FILE] [-o FILE]: Windows-1257 text to UTF-8 through
// MultiByteToWideChar, one bounded block at a time.
#include <string>
#include <vector>

#include "cli.h"
#include "stream.h"

namespace {

// -i FILE and -o FILE, each at most once; false with `error` set otherwise.
bool parse(const std::vector<std::string>& args, std::string& input, std::string& output, std::string& error)
{
    bool seen_input = false, seen_output = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a != "-i" && a != "-o") {
            error = "unexpected argument '" + a + "'";
            return false;
        }
        bool& seen = a == "-i" ? seen_input : seen_output;
        // With "-i a.txt -o" the last option sits at index 2 of 3 and has no value, so it is
        // refused. A repeated option is reported as such even when it also lacks a value.
        if (seen || i + 1 == args.size()) {
            error = seen ? "'" + a + "' given twice" : "'" + a + "' needs a file name";
            return false;
        }
        // The ++i consumes the value, so a file name that begins with '-' is not taken for an
        // option.
        seen = true;
        (a == "-i" ? input : output) = args[++i];
    }
    return true;
}

}  // namespace

int run_decode(const std::vector<std::string>& args)
{
    std::string input_path, output_path, error;
    if (!parse(args, input_path, output_path, error)) return cli::fail(cli::kUsage, "decode: " + error);
    cli::Input input;
    cli::Output output;
    // The output is not opened when the input could not be.
    if (!input.open(input_path, error) || !output.open(output_path, error))
        return cli::fail(cli::kFailure, "decode: " + error);
    cli::Progress progress("decode", input.size());
    std::vector<char> block(cli::kBlockSize);
    std::size_t got = 0;
    while (true) {
        if (!input.read(block.data(), block.size(), got))
            return cli::fail(cli::kFailure, "decode: cannot read " + input.name());
        if (got == 0) break;
        // A block may end anywhere, because each Windows-1257 byte is a whole character and
        // nothing has to be carried over to the next block.
        if (!output.write(cli::cp1257_to_utf8(std::string(block.data(), got)))) return cli::fail(cli::kFailure, "decode: cannot write " + output.name());
        progress.advance(static_cast<long long>(got));
    }
    // Reached only after the whole input was converted; the error returns above skip commit. Empty
    // input comes here too, with nothing written.
    if (!output.commit(error)) return cli::fail(cli::kFailure, "decode: " + error);
    return cli::kOk;
}
