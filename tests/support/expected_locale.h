// The locale strings that GetLocaleInfoA must answer, written out from the
// published Lithuanian locale data (not read back from the library).
#ifndef TERVIK_EXPECTED_LOCALE_H
#define TERVIK_EXPECTED_LOCALE_H

#include <cstdint>

namespace tervik_test {

struct LocaleEntry {
    std::uint32_t type;
    const char* name;
    const char* value;  // Windows-1257 bytes
    int size;           // length + 1
};

// clang-format off
inline constexpr LocaleEntry kLocaleEntries[] = {
    {0x01, "LOCALE_ILANGUAGE", "0427", 5},
    {0x02, "LOCALE_SLANGUAGE", "Lithuanian", 11},
    {0x03, "LOCALE_SABBREVLANGNAME", "LTH", 4},
    {0x04, "LOCALE_SNATIVELANGNAME", "\x6C\x69\x65\x74\x75\x76\x69\xF8", 9},
    {0x05, "LOCALE_ICOUNTRY", "370", 4},
    {0x06, "LOCALE_SCOUNTRY", "Lithuania", 10},
    {0x07, "LOCALE_SABBREVCTRYNAME", "LTU", 4},
    {0x08, "LOCALE_SNATIVECTRYNAME", "Lietuva", 8},
    {0x09, "LOCALE_IDEFAULTLANGUAGE", "0427", 5},
    {0x0A, "LOCALE_IDEFAULTCOUNTRY", "370", 4},
    {0x0B, "LOCALE_IDEFAULTCODEPAGE", "775", 4},
    {0x0C, "LOCALE_SLIST", ";", 2},
    {0x0D, "LOCALE_IMEASURE", "0", 2},
    {0x0E, "LOCALE_SDECIMAL", ",", 2},
    {0x0F, "LOCALE_STHOUSAND", ".", 2},
    {0x10, "LOCALE_SGROUPING", "3;0", 4},
    {0x11, "LOCALE_IDIGITS", "2", 2},
    {0x12, "LOCALE_ILZERO", "1", 2},
    {0x13, "LOCALE_SNATIVEDIGITS", "0123456789", 11},
    {0x14, "LOCALE_SCURRENCY", "Lt", 3},
    {0x15, "LOCALE_SINTLSYMBOL", "LTL", 4},
    {0x16, "LOCALE_SMONDECIMALSEP", ",", 2},
    {0x17, "LOCALE_SMONTHOUSANDSEP", ".", 2},
    {0x18, "LOCALE_SMONGROUPING", "3;0", 4},
    {0x19, "LOCALE_ICURRDIGITS", "2", 2},
    {0x1A, "LOCALE_IINTLCURRDIGITS", "2", 2},
    {0x1B, "LOCALE_ICURRENCY", "3", 2},
    {0x1C, "LOCALE_INEGCURR", "8", 2},
    {0x1D, "LOCALE_SDATE", ".", 2},
    {0x1E, "LOCALE_STIME", ":", 2},
    {0x1F, "LOCALE_SSHORTDATE", "yyyy.MM.dd", 11},
    {0x20, "LOCALE_SLONGDATE", "yyyy 'm.' MMMM d 'd.'", 22},
    {0x21, "LOCALE_IDATE", "2", 2},
    {0x22, "LOCALE_ILDATE", "2", 2},
    {0x23, "LOCALE_ITIME", "1", 2},
    {0x24, "LOCALE_ICENTURY", "1", 2},
    {0x25, "LOCALE_ITLZERO", "1", 2},
    {0x26, "LOCALE_IDAYLZERO", "1", 2},
    {0x27, "LOCALE_IMONLZERO", "1", 2},
    {0x28, "LOCALE_S1159", "", 1},
    {0x29, "LOCALE_S2359", "", 1},
    {0x2A, "LOCALE_SDAYNAME1", "pirmadienis", 12},
    {0x2B, "LOCALE_SDAYNAME2", "antradienis", 12},
    {0x2C, "LOCALE_SDAYNAME3", "tre\xE8" "iadienis", 13},
    {0x2D, "LOCALE_SDAYNAME4", "ketvirtadienis", 15},
    {0x2E, "LOCALE_SDAYNAME5", "penktadienis", 13},
    {0x2F, "LOCALE_SDAYNAME6", "\xF0" "e" "\xF0" "tadienis", 12},
    {0x30, "LOCALE_SDAYNAME7", "sekmadienis", 12},
    {0x31, "LOCALE_SABBREVDAYNAME1", "Pr", 3},
    {0x32, "LOCALE_SABBREVDAYNAME2", "An", 3},
    {0x33, "LOCALE_SABBREVDAYNAME3", "Tr", 3},
    {0x34, "LOCALE_SABBREVDAYNAME4", "Kt", 3},
    {0x35, "LOCALE_SABBREVDAYNAME5", "Pn", 3},
    {0x36, "LOCALE_SABBREVDAYNAME6", "\xD0" "t", 3},
    {0x37, "LOCALE_SABBREVDAYNAME7", "Sk", 3},
    {0x38, "LOCALE_SMONTHNAME1", "sausis", 7},
    {0x39, "LOCALE_SMONTHNAME2", "vasaris", 8},
    {0x3A, "LOCALE_SMONTHNAME3", "kovas", 6},
    {0x3B, "LOCALE_SMONTHNAME4", "balandis", 9},
    {0x3C, "LOCALE_SMONTHNAME5", "gegu" "\xFE" "\xEB", 7},
    {0x3D, "LOCALE_SMONTHNAME6", "bir" "\xFE" "elis", 9},
    {0x3E, "LOCALE_SMONTHNAME7", "liepa", 6},
    {0x3F, "LOCALE_SMONTHNAME8", "rugpj" "\xFB" "tis", 10},
    {0x40, "LOCALE_SMONTHNAME9", "rugs" "\xEB" "jis", 9},
    {0x41, "LOCALE_SMONTHNAME10", "spalis", 7},
    {0x42, "LOCALE_SMONTHNAME11", "lapkritis", 10},
    {0x43, "LOCALE_SMONTHNAME12", "gruodis", 8},
    {0x44, "LOCALE_SABBREVMONTHNAME1", "Sau", 4},
    {0x45, "LOCALE_SABBREVMONTHNAME2", "Vas", 4},
    {0x46, "LOCALE_SABBREVMONTHNAME3", "Kov", 4},
    {0x47, "LOCALE_SABBREVMONTHNAME4", "Bal", 4},
    {0x48, "LOCALE_SABBREVMONTHNAME5", "Geg", 4},
    {0x49, "LOCALE_SABBREVMONTHNAME6", "Bir", 4},
    {0x4A, "LOCALE_SABBREVMONTHNAME7", "Lie", 4},
    {0x4B, "LOCALE_SABBREVMONTHNAME8", "Rgp", 4},
    {0x4C, "LOCALE_SABBREVMONTHNAME9", "Rgs", 4},
    {0x4D, "LOCALE_SABBREVMONTHNAME10", "Spl", 4},
    {0x4E, "LOCALE_SABBREVMONTHNAME11", "Lap", 4},
    {0x4F, "LOCALE_SABBREVMONTHNAME12", "Grd", 4},
    {0x50, "LOCALE_SPOSITIVESIGN", "", 1},
    {0x51, "LOCALE_SNEGATIVESIGN", "-", 2},
    {0x52, "LOCALE_IPOSSIGNPOSN", "1", 2},
    {0x53, "LOCALE_INEGSIGNPOSN", "1", 2},
    {0x54, "LOCALE_IPOSSYMPRECEDES", "0", 2},
    {0x55, "LOCALE_IPOSSEPBYSPACE", "1", 2},
    {0x56, "LOCALE_INEGSYMPRECEDES", "0", 2},
    {0x57, "LOCALE_INEGSEPBYSPACE", "1", 2},
    {0x58, "LOCALE_FONTSIGNATURE", "\x07", 2},
    {0x59, "LOCALE_SISO639LANGNAME", "lt", 3},
    {0x5A, "LOCALE_SISO3166CTRYNAME", "LT", 3},
    {0x1001, "LOCALE_SENGLANGUAGE", "Lithuanian", 11},
    {0x1002, "LOCALE_SENGCOUNTRY", "Lithuania", 10},
    {0x1003, "LOCALE_STIMEFORMAT", "HH:mm:ss", 9},
    {0x1004, "LOCALE_IDEFAULTANSICODEPAGE", "1257", 5},
    {0x1005, "LOCALE_ITIMEMARKPOSN", "0", 2},
    {0x1006, "LOCALE_SYEARMONTH", "yyyy 'm.' MMMM", 15},
    {0x1007, "LOCALE_SENGCURRNAME", "Lithuanian Litas", 17},
    {0x1008, "LOCALE_SNATIVECURRNAME", "Litas", 6},
    {0x1009, "LOCALE_ICALENDARTYPE", "1", 2},
    {0x100A, "LOCALE_IPAPERSIZE", "9", 2},
    {0x100B, "LOCALE_IOPTIONALCALENDAR", "0", 2},
    {0x100C, "LOCALE_IFIRSTDAYOFWEEK", "0", 2},
    {0x100D, "LOCALE_IFIRSTWEEKOFYEAR", "0", 2},
    {0x100E, "LOCALE_SMONTHNAME13", "", 1},
    {0x100F, "LOCALE_SABBREVMONTHNAME13", "", 1},
    {0x1010, "LOCALE_INEGNUMBER", "1", 2},
    {0x1011, "LOCALE_IDEFAULTMACCODEPAGE", "10029", 6},
    {0x1012, "LOCALE_IDEFAULTEBCDICCODEPAGE", "500", 4},
    {0x1013, "LOCALE_SSORTNAME", "Default", 8},
    {0x1014, "LOCALE_IDIGITSUBSTITUTION", "1", 2},
};
// clang-format on

inline constexpr int kLocaleEntryCount = sizeof(kLocaleEntries) / sizeof(kLocaleEntries[0]);
static_assert(kLocaleEntryCount == 110);

}  // namespace tervik_test

#endif
