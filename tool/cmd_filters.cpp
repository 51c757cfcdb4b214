// tervik upper|lower|to-oem|from-oem|decode [FILE] [-o FILE]: the byte
// filters through the buffer exports, and Windows-1257 to UTF-8 through
// MultiByteToWideChar, as transforms of the one filter pipeline.
#include <string>

#include "cli.h"
#include "filter.h"
#include "module.h"

namespace {

using Map = void (*)(char* block, DWORD size);

// Fits an in-place byte conversion into the pipeline. The map gets only a pointer and a count, so
// the output is as long as the input and no state passes between blocks.
class ByteMap : public cli::Transform {
public:
    explicit ByteMap(Map map) : map_(map) {}
    bool apply(const char* data, std::size_t size, std::string& out, std::string&) override
    {
        // The input is const and the map writes over its argument, so the block is copied into
        // `out` first, replacing what was there.
        out.assign(data, size);
        map_(out.data(), static_cast<DWORD>(size));
        return true;
    }

private:
    Map map_;
};

// The output may be longer than the block, since one Windows-1257 byte can take up to three in
// UTF-8 (0x80, the euro sign, becomes E2 82 AC). As each character is one byte, a block may end
// anywhere.
class Decode : public cli::Transform {
public:
    bool apply(const char* data, std::size_t size, std::string& out, std::string&) override
    {
        out = cli::cp1257_to_utf8(std::string(data, size));
        return true;
    }
};

// The transform lives on this stack frame, which outlasts the whole pipeline run.
int run_map(const char* name, Map map, const cli::Arguments& args)
{
    ByteMap transform(map);
    return cli::run_filter(name, args, transform);
}

}  // namespace

int run_upper(const cli::Arguments& args)
{
    // The lambda captures nothing, which is what lets it convert to the plain function pointer
    // `Map`.
    return run_map(
        "upper", [](char* b, DWORD n) { tool::dll().CharUpperBuffA(b, n); }, args);
}

int run_lower(const cli::Arguments& args)
{
    return run_map(
        "lower", [](char* b, DWORD n) { tool::dll().CharLowerBuffA(b, n); }, args);
}

int run_to_oem(const cli::Arguments& args)
{
    // Source and destination are the same buffer, which the ANSI form of this call permits.
    return run_map(
        "to-oem", [](char* b, DWORD n) { tool::dll().CharToOemBuffA(b, b, n); }, args);
}

int run_from_oem(const cli::Arguments& args)
{
    return run_map(
        "from-oem", [](char* b, DWORD n) { tool::dll().OemToCharBuffA(b, b, n); }, args);
}

int run_decode(const cli::Arguments& args)
{
    Decode transform;
    return cli::run_filter("decode", args, transform);
}
