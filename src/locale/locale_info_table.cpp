// LocaleInfoTable, in LCTYPE order.  Bytes outside ASCII are Windows-1257 and
// written as escapes (a literal is split where a hex digit follows one).
#include "locale_info.h"

namespace langfunc {

// clang-format off
constinit const char* const LocaleInfoTable[kLocaleInfoCount] = {
    "0427",                     // 0x01 LOCALE_ILANGUAGE
    "Lithuanian",               // 0x02 LOCALE_SLANGUAGE
    "LTH",                      // 0x03 LOCALE_SABBREVLANGNAME
    "lietuvi\xF8",              // 0x04 LOCALE_SNATIVELANGNAME (u ogonek)
    "370",                      // 0x05 LOCALE_ICOUNTRY
    "Lithuania",                // 0x06 LOCALE_SCOUNTRY
    "LTU",                      // 0x07 LOCALE_SABBREVCTRYNAME
    "Lietuva",                  // 0x08 LOCALE_SNATIVECTRYNAME
    "0427",                     // 0x09 LOCALE_IDEFAULTLANGUAGE
    "370",                      // 0x0A LOCALE_IDEFAULTCOUNTRY
    "775",                      // 0x0B LOCALE_IDEFAULTCODEPAGE
    ";",                        // 0x0C LOCALE_SLIST
    "0",                        // 0x0D LOCALE_IMEASURE
    ",",                        // 0x0E LOCALE_SDECIMAL
    ".",                        // 0x0F LOCALE_STHOUSAND
    "3;0",                      // 0x10 LOCALE_SGROUPING
    "2",                        // 0x11 LOCALE_IDIGITS
    "1",                        // 0x12 LOCALE_ILZERO
    "0123456789",               // 0x13 LOCALE_SNATIVEDIGITS
    "Lt",                       // 0x14 LOCALE_SCURRENCY
    "LTL",                      // 0x15 LOCALE_SINTLSYMBOL
    ",",                        // 0x16 LOCALE_SMONDECIMALSEP
    ".",                        // 0x17 LOCALE_SMONTHOUSANDSEP
    "3;0",                      // 0x18 LOCALE_SMONGROUPING
    "2",                        // 0x19 LOCALE_ICURRDIGITS
    "2",                        // 0x1A LOCALE_IINTLCURRDIGITS
    "3",                        // 0x1B LOCALE_ICURRENCY
    "8",                        // 0x1C LOCALE_INEGCURR
    ".",                        // 0x1D LOCALE_SDATE
    ":",                        // 0x1E LOCALE_STIME
    "yyyy.MM.dd",               // 0x1F LOCALE_SSHORTDATE
    "yyyy 'm.' MMMM d 'd.'",    // 0x20 LOCALE_SLONGDATE
    "2",                        // 0x21 LOCALE_IDATE
    "2",                        // 0x22 LOCALE_ILDATE
    "1",                        // 0x23 LOCALE_ITIME
    "1",                        // 0x24 LOCALE_ICENTURY
    "1",                        // 0x25 LOCALE_ITLZERO
    "1",                        // 0x26 LOCALE_IDAYLZERO
    "1",                        // 0x27 LOCALE_IMONLZERO
    "",                         // 0x28 LOCALE_S1159
    "",                         // 0x29 LOCALE_S2359
    "pirmadienis",              // 0x2A LOCALE_SDAYNAME1
    "antradienis",              // 0x2B LOCALE_SDAYNAME2
    "tre\xE8iadienis",          // 0x2C LOCALE_SDAYNAME3 (c caron)
    "ketvirtadienis",           // 0x2D LOCALE_SDAYNAME4
    "penktadienis",             // 0x2E LOCALE_SDAYNAME5
    "\xF0" "e\xF0tadienis",     // 0x2F LOCALE_SDAYNAME6 (s caron)
    "sekmadienis",              // 0x30 LOCALE_SDAYNAME7
    "Pr",                       // 0x31 LOCALE_SABBREVDAYNAME1
    "An",                       // 0x32 LOCALE_SABBREVDAYNAME2
    "Tr",                       // 0x33 LOCALE_SABBREVDAYNAME3
    "Kt",                       // 0x34 LOCALE_SABBREVDAYNAME4
    "Pn",                       // 0x35 LOCALE_SABBREVDAYNAME5
    "\xD0t",                    // 0x36 LOCALE_SABBREVDAYNAME6 (S caron)
    "Sk",                       // 0x37 LOCALE_SABBREVDAYNAME7
    "sausis",                   // 0x38 LOCALE_SMONTHNAME1
    "vasaris",                  // 0x39 LOCALE_SMONTHNAME2
    "kovas",                    // 0x3A LOCALE_SMONTHNAME3
    "balandis",                 // 0x3B LOCALE_SMONTHNAME4
    "gegu\xFE\xEB",             // 0x3C LOCALE_SMONTHNAME5 (z caron, e dot)
    "bir\xFE" "elis",           // 0x3D LOCALE_SMONTHNAME6 (z caron)
    "liepa",                    // 0x3E LOCALE_SMONTHNAME7
    "rugpj\xFBtis",             // 0x3F LOCALE_SMONTHNAME8 (u macron)
    "rugs\xEBjis",              // 0x40 LOCALE_SMONTHNAME9 (e dot)
    "spalis",                   // 0x41 LOCALE_SMONTHNAME10
    "lapkritis",                // 0x42 LOCALE_SMONTHNAME11
    "gruodis",                  // 0x43 LOCALE_SMONTHNAME12
    "Sau",                      // 0x44 LOCALE_SABBREVMONTHNAME1
    "Vas",                      // 0x45 LOCALE_SABBREVMONTHNAME2
    "Kov",                      // 0x46 LOCALE_SABBREVMONTHNAME3
    "Bal",                      // 0x47 LOCALE_SABBREVMONTHNAME4
    "Geg",                      // 0x48 LOCALE_SABBREVMONTHNAME5
    "Bir",                      // 0x49 LOCALE_SABBREVMONTHNAME6
    "Lie",                      // 0x4A LOCALE_SABBREVMONTHNAME7
    "Rgp",                      // 0x4B LOCALE_SABBREVMONTHNAME8
    "Rgs",                      // 0x4C LOCALE_SABBREVMONTHNAME9
    "Spl",                      // 0x4D LOCALE_SABBREVMONTHNAME10
    "Lap",                      // 0x4E LOCALE_SABBREVMONTHNAME11
    "Grd",                      // 0x4F LOCALE_SABBREVMONTHNAME12
    "",                         // 0x50 LOCALE_SPOSITIVESIGN
    "-",                        // 0x51 LOCALE_SNEGATIVESIGN
    "1",                        // 0x52 LOCALE_IPOSSIGNPOSN
    "1",                        // 0x53 LOCALE_INEGSIGNPOSN
    "0",                        // 0x54 LOCALE_IPOSSYMPRECEDES
    "1",                        // 0x55 LOCALE_IPOSSEPBYSPACE
    "0",                        // 0x56 LOCALE_INEGSYMPRECEDES
    "1",                        // 0x57 LOCALE_INEGSEPBYSPACE
    "\x07",                     // 0x58 LOCALE_FONTSIGNATURE
    "lt",                       // 0x59 LOCALE_SISO639LANGNAME
    "LT",                       // 0x5A LOCALE_SISO3166CTRYNAME
    "Lithuanian",               // 0x1001 LOCALE_SENGLANGUAGE
    "Lithuania",                // 0x1002 LOCALE_SENGCOUNTRY
    "HH:mm:ss",                 // 0x1003 LOCALE_STIMEFORMAT
    kDefaultAnsiCodePageText,   // 0x1004 LOCALE_IDEFAULTANSICODEPAGE "1257"
    "0",                        // 0x1005 LOCALE_ITIMEMARKPOSN
    "yyyy 'm.' MMMM",           // 0x1006 LOCALE_SYEARMONTH
    "Lithuanian Litas",         // 0x1007 LOCALE_SENGCURRNAME
    "Litas",                    // 0x1008 LOCALE_SNATIVECURRNAME
    "1",                        // 0x1009 LOCALE_ICALENDARTYPE
    "9",                        // 0x100A LOCALE_IPAPERSIZE
    "0",                        // 0x100B LOCALE_IOPTIONALCALENDAR
    "0",                        // 0x100C LOCALE_IFIRSTDAYOFWEEK
    "0",                        // 0x100D LOCALE_IFIRSTWEEKOFYEAR
    "",                         // 0x100E LOCALE_SMONTHNAME13
    "",                         // 0x100F LOCALE_SABBREVMONTHNAME13
    "1",                        // 0x1010 LOCALE_INEGNUMBER
    "10029",                    // 0x1011 LOCALE_IDEFAULTMACCODEPAGE
    "500",                      // 0x1012 LOCALE_IDEFAULTEBCDICCODEPAGE
    "Default",                  // 0x1013 LOCALE_SSORTNAME
    "1",                        // 0x1014 LOCALE_IDIGITSUBSTITUTION
};
// clang-format on

const char* LocaleInfoEntry(LCTYPE type)
{
    // Unsigned differences: one comparison per run.
    if (type - 0x01u < 90u) return LocaleInfoTable[type - 0x01u];
    if (type - 0x1001u < 20u) return LocaleInfoTable[90u + (type - 0x1001u)];
    return nullptr;
}

}  // namespace langfunc
