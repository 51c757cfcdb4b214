// tervik locale [TYPE...]: entries of GetLocaleInfoA, shown as UTF-8.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli.h"
#include "langfunc.h"
#include "locale_names.h"

namespace {

// A type given as a LOCALE_* name, or as a number (0x.. hexadecimal).
bool parse_type(const std::string& text, LCTYPE& type)
{
    // Names come first and must match exactly, case included.
    for (const auto& n : tool::locale_names()) {
        if (text == n.name) {
            type = n.type;
            return true;
        }
    }
    char* end = nullptr;
    // Base 0 lets the prefix choose the radix: 0x1004 and 4100 give the same type, while a leading
    // zero means octal, so 010 is 8.
    const unsigned long value = std::strtoul(text.c_str(), &end, 0);
    // Trailing characters leave `end` short of the terminator. Empty text needs its own test,
    // because there `end` already points at the zero.
    if (text.empty() || *end != '\0') return false;
    type = static_cast<LCTYPE>(value);
    return true;
}

// Bit 31 is ignored in the comparison, so 0x80001004 gets the name of 0x1004. The first table
// entry with that number wins.
const char* name_of(LCTYPE type)
{
    for (const auto& n : tool::locale_names())
        if (n.type == (type & 0x7FFFFFFF)) return n.name;
    return "?";
}

// Shows one entry; false when the module does not answer it.
bool show(LCTYPE type)
{
    // The first call only asks for the size, terminating zero included; the second fills the
    // string, and the resize then drops that zero.
    const int size = GetLocaleInfoA(TERVIK_LANGID, type, nullptr, 0);
    if (size == 0) return false;
    std::string value(size, '\0');
    GetLocaleInfoA(TERVIK_LANGID, type, value.data(), size);
    value.resize(size - 1);
    std::string shown;
    // Control bytes are written as escapes, 0x01 as \x01, to keep the entry on one line. Reading
    // them as unsigned stops bytes from 0x80 up from counting as negative and being escaped too.
    for (unsigned char c : value) {
        if (c < 0x20) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        } else {
            shown += static_cast<char>(c);
        }
    }
    std::printf("0x%04lX  %-30s %s\n", static_cast<unsigned long>(type), name_of(type),
                cli::cp1257_to_utf8(shown).c_str());
    return true;
}

}  // namespace

int run_locale(const std::vector<std::string>& args)
{
    if (args.empty()) {
        // The result is ignored here: an unanswered type is skipped without changing the status.
        for (const auto& n : tool::locale_names()) show(n.type);
        return cli::kOk;
    }
    // A malformed argument ends the run at once, after earlier entries have been printed. A
    // missing entry only sets the status, and the remaining arguments are still shown.
    int status = cli::kOk;
    for (const auto& a : args) {
        LCTYPE type = 0;
        if (!a.empty() && a[0] == '-') return cli::fail(cli::kUsage, "locale: unknown option '" + a + "'");
        if (!parse_type(a, type)) return cli::fail(cli::kUsage, "locale: not a locale type: '" + a + "'");
        if (!show(type)) status = cli::fail(cli::kFailure, "locale: no entry for type '" + a + "'");
    }
    return status;
}
