#include "filter.h"

#include <vector>

#include "command.h"
#include "stream.h"

namespace tool {

int run_filter(const char* name, const Arguments& args, Transform& transform)
{
    auto failed = [&](const std::string& error) { return fail(kFailure, std::string(name) + ": " + error); };
    Input input;
    Output output;
    std::string error;
    if (!input.open(args.input(), error) || !output.open(args.value("output"), error)) return failed(error);
    Progress progress(name, input.size());
    std::vector<char> block(kBlockSize);
    std::string out;
    while (true) {
        std::size_t got = 0;
        if (!input.read(block.data(), block.size(), got, error)) return failed(error);
        if (got == 0) break;
        // A transform that stops still passes on what it made before it stopped.
        std::string why;
        const bool applied = transform.apply(block.data(), got, out, why);
        if (!output.write(out, error)) return failed(error);
        if (!applied) return failed(why);
        progress.advance(static_cast<long long>(got));
    }
    input.close();  // an output renamed over the input replaces it only once it is closed
    if (!transform.finish(error) || !output.commit(error)) return failed(error);
    return kOk;
}

}  // namespace tool
