/*
 * Implements the helpers that the subcommands share: error lines, help, command lookup, binary
 * streams, temporary names and conversion for display. The only state touched is the process's
 * standard streams.
 */
#include "cli.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "langfunc.h"

namespace cli {

int fail(int code, const std::string& message)
{
    std::fprintf(stderr, "tervik: %s\n", message.c_str());
    return code;
}

bool wants_help(const Command& command, const std::vector<std::string>& args)
{
    for (const auto& a : args) {
        if (a == "--help" || a == "-h") {
            std::printf("usage: tervik %s\n\n%s\n", command.usage, command.summary);
            return true;
        }
    }
    return false;
}

const Command* find(const std::string& name)
{
    for (const auto& c : commands())
        if (name == c.name) return &c;
    return nullptr;
}

void binary_stdio()
{
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

std::string temporary_beside(const std::string& path)
{
    // The process ID keeps two running copies apart, but two calls with the same path in one
    // process give the same name.
    return path + ".tervik-" + std::to_string(GetCurrentProcessId()) + ".tmp";
}

static void append_utf8(std::string& out, unsigned cp)
{
    // U+0104 takes the two-byte branch and becomes 0xC4 0x84; U+20AC takes the last one and
    // becomes 0xE2 0x82 0xAC.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string cp1257_to_utf8(const std::string& text)
{
    std::string out;
    if (text.empty()) return out;
    // One unit per byte is enough, as Windows-1257 is a single-byte code page. A failed conversion
    // returns 0 and so yields an empty string.
    std::wstring wide(text.size(), L'\0');
    const int n = MultiByteToWideChar(1257, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                      static_cast<int>(wide.size()));
    // Every unit of the code page is in the Basic Multilingual Plane.
    for (int i = 0; i < n; ++i) append_utf8(out, static_cast<unsigned>(wide[i]));
    return out;
}

}  // namespace cli
