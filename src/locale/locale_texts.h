// The strings of the module's one locale, Lithuanian, by LCTYPE, in the
// order of LocaleInfoTable: LANGFUNC_LOCALE_TEXTS(X) expands X(type, name,
// text) for each, `name` as the platform headers spell it.  The table takes
// the texts from here, and the host tool and the tests the names, so that
// the list of types is written once.  Bytes outside ASCII are Windows-1257
// and written as escapes (a literal is split where a hex digit follows one).
#ifndef LANGFUNC_LOCALE_TEXTS_H
#define LANGFUNC_LOCALE_TEXTS_H

// clang-format off
#define LANGFUNC_LOCALE_TEXTS(X)                                                    \
    X(0x01,   LOCALE_ILANGUAGE,              "0427")                                \
    X(0x02,   LOCALE_SLANGUAGE,              "Lithuanian")                          \
    X(0x03,   LOCALE_SABBREVLANGNAME,        "LTH")                                 \
    X(0x04,   LOCALE_SNATIVELANGNAME,        "lietuvi\xF8") /* u ogonek */          \
    X(0x05,   LOCALE_ICOUNTRY,               "370")                                 \
    X(0x06,   LOCALE_SCOUNTRY,               "Lithuania")                           \
    X(0x07,   LOCALE_SABBREVCTRYNAME,        "LTU")                                 \
    X(0x08,   LOCALE_SNATIVECTRYNAME,        "Lietuva")                             \
    X(0x09,   LOCALE_IDEFAULTLANGUAGE,       "0427")                                \
    X(0x0A,   LOCALE_IDEFAULTCOUNTRY,        "370")                                 \
    X(0x0B,   LOCALE_IDEFAULTCODEPAGE,       "775")                                 \
    X(0x0C,   LOCALE_SLIST,                  ";")                                   \
    X(0x0D,   LOCALE_IMEASURE,               "0")                                   \
    X(0x0E,   LOCALE_SDECIMAL,               ",")                                   \
    X(0x0F,   LOCALE_STHOUSAND,              ".")                                   \
    X(0x10,   LOCALE_SGROUPING,              "3;0")                                 \
    X(0x11,   LOCALE_IDIGITS,                "2")                                   \
    X(0x12,   LOCALE_ILZERO,                 "1")                                   \
    X(0x13,   LOCALE_SNATIVEDIGITS,          "0123456789")                          \
    X(0x14,   LOCALE_SCURRENCY,              "Lt")                                  \
    X(0x15,   LOCALE_SINTLSYMBOL,            "LTL")                                 \
    X(0x16,   LOCALE_SMONDECIMALSEP,         ",")                                   \
    X(0x17,   LOCALE_SMONTHOUSANDSEP,        ".")                                   \
    X(0x18,   LOCALE_SMONGROUPING,           "3;0")                                 \
    X(0x19,   LOCALE_ICURRDIGITS,            "2")                                   \
    X(0x1A,   LOCALE_IINTLCURRDIGITS,        "2")                                   \
    X(0x1B,   LOCALE_ICURRENCY,              "3")                                   \
    X(0x1C,   LOCALE_INEGCURR,               "8")                                   \
    X(0x1D,   LOCALE_SDATE,                  ".")                                   \
    X(0x1E,   LOCALE_STIME,                  ":")                                   \
    X(0x1F,   LOCALE_SSHORTDATE,             "yyyy.MM.dd")                          \
    X(0x20,   LOCALE_SLONGDATE,              "yyyy 'm.' MMMM d 'd.'")               \
    X(0x21,   LOCALE_IDATE,                  "2")                                   \
    X(0x22,   LOCALE_ILDATE,                 "2")                                   \
    X(0x23,   LOCALE_ITIME,                  "1")                                   \
    X(0x24,   LOCALE_ICENTURY,               "1")                                   \
    X(0x25,   LOCALE_ITLZERO,                "1")                                   \
    X(0x26,   LOCALE_IDAYLZERO,              "1")                                   \
    X(0x27,   LOCALE_IMONLZERO,              "1")                                   \
    X(0x28,   LOCALE_S1159,                  "")                                    \
    X(0x29,   LOCALE_S2359,                  "")                                    \
    X(0x2A,   LOCALE_SDAYNAME1,              "pirmadienis")                         \
    X(0x2B,   LOCALE_SDAYNAME2,              "antradienis")                         \
    X(0x2C,   LOCALE_SDAYNAME3,              "tre\xE8iadienis") /* c caron */       \
    X(0x2D,   LOCALE_SDAYNAME4,              "ketvirtadienis")                      \
    X(0x2E,   LOCALE_SDAYNAME5,              "penktadienis")                        \
    X(0x2F,   LOCALE_SDAYNAME6,              "\xF0" "e\xF0tadienis") /* s caron */  \
    X(0x30,   LOCALE_SDAYNAME7,              "sekmadienis")                         \
    X(0x31,   LOCALE_SABBREVDAYNAME1,        "Pr")                                  \
    X(0x32,   LOCALE_SABBREVDAYNAME2,        "An")                                  \
    X(0x33,   LOCALE_SABBREVDAYNAME3,        "Tr")                                  \
    X(0x34,   LOCALE_SABBREVDAYNAME4,        "Kt")                                  \
    X(0x35,   LOCALE_SABBREVDAYNAME5,        "Pn")                                  \
    X(0x36,   LOCALE_SABBREVDAYNAME6,        "\xD0t") /* S caron */                 \
    X(0x37,   LOCALE_SABBREVDAYNAME7,        "Sk")                                  \
    X(0x38,   LOCALE_SMONTHNAME1,            "sausis")                              \
    X(0x39,   LOCALE_SMONTHNAME2,            "vasaris")                             \
    X(0x3A,   LOCALE_SMONTHNAME3,            "kovas")                               \
    X(0x3B,   LOCALE_SMONTHNAME4,            "balandis")                            \
    X(0x3C,   LOCALE_SMONTHNAME5,            "gegu\xFE\xEB") /* z caron, e dot */   \
    X(0x3D,   LOCALE_SMONTHNAME6,            "bir\xFE" "elis") /* z caron */        \
    X(0x3E,   LOCALE_SMONTHNAME7,            "liepa")                               \
    X(0x3F,   LOCALE_SMONTHNAME8,            "rugpj\xFBtis") /* u macron */         \
    X(0x40,   LOCALE_SMONTHNAME9,            "rugs\xEBjis") /* e dot */             \
    X(0x41,   LOCALE_SMONTHNAME10,           "spalis")                              \
    X(0x42,   LOCALE_SMONTHNAME11,           "lapkritis")                           \
    X(0x43,   LOCALE_SMONTHNAME12,           "gruodis")                             \
    X(0x44,   LOCALE_SABBREVMONTHNAME1,      "Sau")                                 \
    X(0x45,   LOCALE_SABBREVMONTHNAME2,      "Vas")                                 \
    X(0x46,   LOCALE_SABBREVMONTHNAME3,      "Kov")                                 \
    X(0x47,   LOCALE_SABBREVMONTHNAME4,      "Bal")                                 \
    X(0x48,   LOCALE_SABBREVMONTHNAME5,      "Geg")                                 \
    X(0x49,   LOCALE_SABBREVMONTHNAME6,      "Bir")                                 \
    X(0x4A,   LOCALE_SABBREVMONTHNAME7,      "Lie")                                 \
    X(0x4B,   LOCALE_SABBREVMONTHNAME8,      "Rgp")                                 \
    X(0x4C,   LOCALE_SABBREVMONTHNAME9,      "Rgs")                                 \
    X(0x4D,   LOCALE_SABBREVMONTHNAME10,     "Spl")                                 \
    X(0x4E,   LOCALE_SABBREVMONTHNAME11,     "Lap")                                 \
    X(0x4F,   LOCALE_SABBREVMONTHNAME12,     "Grd")                                 \
    X(0x50,   LOCALE_SPOSITIVESIGN,          "")                                    \
    X(0x51,   LOCALE_SNEGATIVESIGN,          "-")                                   \
    X(0x52,   LOCALE_IPOSSIGNPOSN,           "1")                                   \
    X(0x53,   LOCALE_INEGSIGNPOSN,           "1")                                   \
    X(0x54,   LOCALE_IPOSSYMPRECEDES,        "0")                                   \
    X(0x55,   LOCALE_IPOSSEPBYSPACE,         "1")                                   \
    X(0x56,   LOCALE_INEGSYMPRECEDES,        "0")                                   \
    X(0x57,   LOCALE_INEGSEPBYSPACE,         "1")                                   \
    X(0x58,   LOCALE_FONTSIGNATURE,          "\x07")                                \
    X(0x59,   LOCALE_SISO639LANGNAME,        "lt")                                  \
    X(0x5A,   LOCALE_SISO3166CTRYNAME,       "LT")                                  \
    X(0x1001, LOCALE_SENGLANGUAGE,           "Lithuanian")                          \
    X(0x1002, LOCALE_SENGCOUNTRY,            "Lithuania")                           \
    X(0x1003, LOCALE_STIMEFORMAT,            "HH:mm:ss")                            \
    X(0x1004, LOCALE_IDEFAULTANSICODEPAGE,   kDefaultAnsiCodePageText) /* "1257" */ \
    X(0x1005, LOCALE_ITIMEMARKPOSN,          "0")                                   \
    X(0x1006, LOCALE_SYEARMONTH,             "yyyy 'm.' MMMM")                      \
    X(0x1007, LOCALE_SENGCURRNAME,           "Lithuanian Litas")                    \
    X(0x1008, LOCALE_SNATIVECURRNAME,        "Litas")                               \
    X(0x1009, LOCALE_ICALENDARTYPE,          "1")                                   \
    X(0x100A, LOCALE_IPAPERSIZE,             "9")                                   \
    X(0x100B, LOCALE_IOPTIONALCALENDAR,      "0")                                   \
    X(0x100C, LOCALE_IFIRSTDAYOFWEEK,        "0")                                   \
    X(0x100D, LOCALE_IFIRSTWEEKOFYEAR,       "0")                                   \
    X(0x100E, LOCALE_SMONTHNAME13,           "")                                    \
    X(0x100F, LOCALE_SABBREVMONTHNAME13,     "")                                    \
    X(0x1010, LOCALE_INEGNUMBER,             "1")                                   \
    X(0x1011, LOCALE_IDEFAULTMACCODEPAGE,    "10029")                               \
    X(0x1012, LOCALE_IDEFAULTEBCDICCODEPAGE, "500")                                 \
    X(0x1013, LOCALE_SSORTNAME,              "Default")                             \
    X(0x1014, LOCALE_IDIGITSUBSTITUTION,     "1")
// clang-format on

#endif
