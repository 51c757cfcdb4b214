// tervik upper|lower|to-oem|from-oem|decode [FILE] [-o FILE]: the byte
// filters through the buffer exports, and Windows-1257 to UTF-8 through
// MultiByteToWideChar, as transforms of the one filter pipeline.
#include <string>

#include "command.h"
#include "filter.h"
#include "module.h"

namespace tool {

namespace {

using Map = void (*)(char* block, DWORD size);

// Copies each block into `out` and lets the map rewrite the copy in place, since the input is
// const. The output is therefore as long as the input, and no state passes from one block to the
// next.
class ByteMap : public Transform {
public:
    explicit ByteMap(Map map) : map_(map) {}
    bool apply(const char* data, std::size_t size, std::string& out, std::string&) override
    {
        out.assign(data, size);
        map_(out.data(), static_cast<DWORD>(size));
        return true;
    }

private:
    Map map_;
};

// Windows-1257 has one byte for each character, so a block boundary never splits one and blocks
// decode independently. The output can outgrow the input: byte 0xE0 becomes the two bytes C4 85.
class Decode : public Transform {
public:
    bool apply(const char* data, std::size_t size, std::string& out, std::string&) override
    {
        out = cp1257_to_utf8(std::string(data, size));
        return true;
    }
};

int run_map(const char* name, Map map, const Arguments& args)
{
    ByteMap transform(map);
    return run_filter(name, args, transform);
}

}  // namespace

int upper_command(const Arguments& args)
{
    return run_map(
        "upper", [](char* b, DWORD n) { dll().CharUpperBuffA(b, n); }, args);
}

int lower_command(const Arguments& args)
{
    return run_map(
        "lower", [](char* b, DWORD n) { dll().CharLowerBuffA(b, n); }, args);
}

int to_oem_command(const Arguments& args)
{
    // Source and destination are the same buffer, which works because each byte is replaced by
    // exactly one byte.
    return run_map(
        "to-oem", [](char* b, DWORD n) { dll().CharToOemBuffA(b, b, n); }, args);
}

int from_oem_command(const Arguments& args)
{
    return run_map(
        "from-oem", [](char* b, DWORD n) { dll().OemToCharBuffA(b, b, n); }, args);
}

int decode_command(const Arguments& args)
{
    Decode transform;
    return run_filter("decode", args, transform);
}

}  // namespace tool
