// tervik locale [TYPE...]: entries of GetLocaleInfoA, shown as UTF-8.
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"
#include "module.h"
#include "locale_names.h"

namespace tool {

namespace {

// A type given as a LOCALE_* name, or as a 32-bit number: decimal, or
// hexadecimal after 0x.  A leading zero is no octal prefix.
bool parse_type(const std::string& text, LCTYPE& type)
{
    for (const auto& n : locale_names()) {
        if (text == n.name) {
            type = n.type;
            return true;
        }
    }
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    if (digits.empty()) return false;
    unsigned long long value = 0;
    for (char c : digits) {
        int digit = -1;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) return false;
        value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
        if (value > 0xFFFFFFFFull) return false;
    }
    type = static_cast<LCTYPE>(value);
    return true;
}

const char* name_of(LCTYPE type)
{
    for (const auto& n : locale_names())
        if (n.type == (type & 0x7FFFFFFF)) return n.name;
    return "?";
}

// Shows one entry; false when the module does not answer it.
bool show(LCTYPE type)
{
    const int size = dll().GetLocaleInfoA(TERVIK_LANGID, type, nullptr, 0);
    if (size == 0) return false;
    std::string value(size, '\0');
    dll().GetLocaleInfoA(TERVIK_LANGID, type, value.data(), size);
    value.resize(size - 1);
    std::string shown;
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
                cp1257_to_utf8(shown).c_str());
    return true;
}

}  // namespace

int locale_command(const Arguments& arguments)
{
    const std::vector<std::string>& args = arguments.positional();
    if (args.empty()) {
        for (const auto& n : locale_names()) show(n.type);
        return kOk;
    }
    // Every argument is read before the first entry is shown.
    std::vector<LCTYPE> types(args.size());
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!parse_type(args[i], types[i]))
            return fail(kUsage, "locale: not a locale type: '" + args[i] +
                                    "' (a LOCALE_* name, or a 32-bit number: decimal or 0x-hexadecimal)");
    int status = kOk;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!show(types[i])) status = fail(kFailure, "locale: no entry for type '" + args[i] + "'");
    return status;
}

}  // namespace tool
