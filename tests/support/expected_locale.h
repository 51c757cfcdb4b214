// The locale strings that GetLocaleInfoA must answer, written out from the
// published Lithuanian locale data (not read back from the library).
#ifndef TERVIK_EXPECTED_LOCALE_H
#define TERVIK_EXPECTED_LOCALE_H

#include <cstdint>

#include "../../src/locale/locale_texts.h"

namespace tervik_test {

// The name of an LCTYPE, from the one list of the types (locale_texts.h).
constexpr const char* locale_type_name(std::uint32_t type)
{
// Becomes one if per entry of the list. The name is turned into a string literal, so the returned
// pointer stays valid for the whole run; the text argument is taken only because the list passes
// three, and is dropped.
#define TERVIK_TEST_NAME_IF(lctype, name, text) \
    if (type == (lctype)) return #name;
    // The entries are tried in list order, so the first match wins and a type that matches none
    // falls through to the return below.
    LANGFUNC_LOCALE_TEXTS(TERVIK_TEST_NAME_IF)
#undef TERVIK_TEST_NAME_IF
    return "an unknown LCTYPE";
}

// One expected answer, kept as plain constant data so that the table below needs no setup at run
// time.
struct LocaleEntry {
    std::uint32_t type;
    // Where a hex escape is followed by a letter that is itself a hex digit, the literal must be
    // split: in 0x2F, "\xF0" "e" keeps the e out of the escape, which would otherwise read on as
    // \xF0e.
    const char* value;  // Windows-1257 bytes
    // Counts the terminating zero, so an empty string such as 0x28 has size 1, and 0x2F has 11
    // bytes and size 12. It is written by hand, so a changed value needs its size changed too.
    int size;           // length + 1
    // Looked up from the type on each call, so a row cannot carry a name that disagrees with its
    // code.
    constexpr const char* name() const { return locale_type_name(type); }
};

// clang-format off
inline constexpr LocaleEntry kLocaleEntries[] = {
    {0x01, "0427", 5},
    {0x02, "Lithuanian", 11},
    {0x03, "LTH", 4},
    {0x04, "\x6C\x69\x65\x74\x75\x76\x69\xF8", 9},
    {0x05, "370", 4},
    {0x06, "Lithuania", 10},
    {0x07, "LTU", 4},
    {0x08, "Lietuva", 8},
    {0x09, "0427", 5},
    {0x0A, "370", 4},
    {0x0B, "775", 4},
    {0x0C, ";", 2},
    {0x0D, "0", 2},
    {0x0E, ",", 2},
    {0x0F, ".", 2},
    {0x10, "3;0", 4},
    {0x11, "2", 2},
    {0x12, "1", 2},
    {0x13, "0123456789", 11},
    {0x14, "Lt", 3},
    {0x15, "LTL", 4},
    {0x16, ",", 2},
    {0x17, ".", 2},
    {0x18, "3;0", 4},
    {0x19, "2", 2},
    {0x1A, "2", 2},
    {0x1B, "3", 2},
    {0x1C, "8", 2},
    {0x1D, ".", 2},
    {0x1E, ":", 2},
    {0x1F, "yyyy.MM.dd", 11},
    {0x20, "yyyy 'm.' MMMM d 'd.'", 22},
    {0x21, "2", 2},
    {0x22, "2", 2},
    {0x23, "1", 2},
    {0x24, "1", 2},
    {0x25, "1", 2},
    {0x26, "1", 2},
    {0x27, "1", 2},
    {0x28, "", 1},
    {0x29, "", 1},
    {0x2A, "pirmadienis", 12},
    {0x2B, "antradienis", 12},
    {0x2C, "tre\xE8" "iadienis", 13},
    {0x2D, "ketvirtadienis", 15},
    {0x2E, "penktadienis", 13},
    {0x2F, "\xF0" "e" "\xF0" "tadienis", 12},
    {0x30, "sekmadienis", 12},
    {0x31, "Pr", 3},
    {0x32, "An", 3},
    {0x33, "Tr", 3},
    {0x34, "Kt", 3},
    {0x35, "Pn", 3},
    {0x36, "\xD0" "t", 3},
    {0x37, "Sk", 3},
    {0x38, "sausis", 7},
    {0x39, "vasaris", 8},
    {0x3A, "kovas", 6},
    {0x3B, "balandis", 9},
    {0x3C, "gegu" "\xFE" "\xEB", 7},
    {0x3D, "bir" "\xFE" "elis", 9},
    {0x3E, "liepa", 6},
    {0x3F, "rugpj" "\xFB" "tis", 10},
    {0x40, "rugs" "\xEB" "jis", 9},
    {0x41, "spalis", 7},
    {0x42, "lapkritis", 10},
    {0x43, "gruodis", 8},
    {0x44, "Sau", 4},
    {0x45, "Vas", 4},
    {0x46, "Kov", 4},
    {0x47, "Bal", 4},
    {0x48, "Geg", 4},
    {0x49, "Bir", 4},
    {0x4A, "Lie", 4},
    {0x4B, "Rgp", 4},
    {0x4C, "Rgs", 4},
    {0x4D, "Spl", 4},
    {0x4E, "Lap", 4},
    {0x4F, "Grd", 4},
    {0x50, "", 1},
    {0x51, "-", 2},
    {0x52, "1", 2},
    {0x53, "1", 2},
    {0x54, "0", 2},
    {0x55, "1", 2},
    {0x56, "0", 2},
    {0x57, "1", 2},
    {0x58, "\x07", 2},
    {0x59, "lt", 3},
    {0x5A, "LT", 3},
    {0x1001, "Lithuanian", 11},
    {0x1002, "Lithuania", 10},
    {0x1003, "HH:mm:ss", 9},
    {0x1004, "1257", 5},
    {0x1005, "0", 2},
    {0x1006, "yyyy 'm.' MMMM", 15},
    {0x1007, "Lithuanian Litas", 17},
    {0x1008, "Litas", 6},
    {0x1009, "1", 2},
    {0x100A, "9", 2},
    {0x100B, "0", 2},
    {0x100C, "0", 2},
    {0x100D, "0", 2},
    {0x100E, "", 1},
    {0x100F, "", 1},
    {0x1010, "1", 2},
    {0x1011, "10029", 6},
    {0x1012, "500", 4},
    {0x1013, "Default", 8},
    {0x1014, "1", 2},
};
// clang-format on

inline constexpr int kLocaleEntryCount = sizeof(kLocaleEntries) / sizeof(kLocaleEntries[0]);
// 0x01 to 0x5A gives 90 rows and 0x1001 to 0x1014 gives 20. A lost or extra row stops the build,
// but a mistyped code keeps the count and passes.
static_assert(kLocaleEntryCount == 110);

}  // namespace tervik_test

#endif
