/*
 * Looks subcommands up in the table that commands() returns, composes their help, reports errors
 * and turns Windows-1257 bytes into UTF-8. The lookup and the help share that one table and leave
 * it unchanged: find() hands out a pointer to an entry, and help() works on a copy of the entry's
 * options. The conversion goes through the module's function table, so it needs the module, while
 * the lookup, the help and the error report do not call it.
 */
#include "command.h"

#include <cstdio>

#include "closed_pipe.h"
#include "module.h"

namespace tool {

// Handing `code` back lets a command report and leave in one statement, `return fail(kUsage,
// ...)`. The status is the same whether or not the message is printed.
int fail(int code, const std::string& message)
{
    // Buffered output goes out first, so that it stands before the message when both streams end
    // in the same terminal or file.
    std::fflush(stdout);
    if (silent_on_closed_pipe()) return code;  // the reader has gone: nothing to tell
    std::fprintf(stderr, "tervik: %s\n", message.c_str());
    return code;
}

// The match is exact and case counts. The pointer leads into the static table, so it stays valid
// until the program exits and the caller must not free it.
const Command* find(const std::string& name)
{
    for (const auto& c : commands())
        if (name == c.name) return &c;
    return nullptr;
}

std::string help(const Command& command)
{
    // A copy, because the table is shared and const; the help option is added here so that no row
    // has to list it.
    std::vector<Option> options = command.options;
    options.push_back(kHelpOption);
    // `operands` and `details` are tested by their first character, so a row without them must
    // hold "" and not null. For upper the first line is "usage: tervik upper [options] [FILE]";
    // for info it ends after "[options]". The full stop after the summary is added here, so
    // summaries are written without one.
    std::string text = std::string("usage: tervik ") + command.name + " [options]" +
                       (*command.operands ? std::string(" ") + command.operands : "") + "\n\n" + command.summary +
                       ".\n";
    if (*command.details) text += std::string("\n") + command.details + "\n";
    text += "\nOptions:\n" + describe(options);
    return text;
}

namespace {

// Takes a value below 0x10000, since there is no four-byte form. U+0105 takes the middle branch:
// 0x105 >> 6 is 4, giving C4, and the low six bits are 5, giving 85. U+20AC takes the last one and
// gives E2 82 AC.
void append_utf8(std::string& out, unsigned cp)
{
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

}  // namespace

std::string cp1257_to_utf8(const std::string& text)
{
    std::string out;
    // MultiByteToWideChar treats a length of zero as an error, so empty text is answered without
    // calling it.
    if (text.empty()) return out;
    // Windows-1257 has one byte to a character, so one wide unit for each input byte is room
    // enough and no sizing call is needed.
    std::wstring wide(text.size(), L'\0');
    // `n` is the number of units written. When the call fails it is 0, the loop below does nothing
    // and the result is empty.
    const int n = dll().MultiByteToWideChar(TERVIK_CODE_PAGE, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                            static_cast<int>(wide.size()));
    // Every unit of the code page is in the Basic Multilingual Plane.
    for (int i = 0; i < n; ++i) append_utf8(out, static_cast<unsigned>(wide[i]));
    return out;
}

}  // namespace tool
