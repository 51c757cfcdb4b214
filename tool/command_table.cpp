// The subcommands of tervik.exe, in the order --help lists them, with their
// options.
#include "command.h"

namespace tool {

namespace {

// Shared by the rows of upper, lower, to-oem, from-oem and decode, so an edit here changes the
// help of all five; encode has a text of its own because it can stop on bad input and counts
// replaced characters. The text ends without a newline, since help() adds one, and its inner line
// breaks are printed as they stand. The block size is written out as words and does not follow
// kBlockSize, which run_filter() reads by, so the two have to be kept in step by hand.
const char* const kFilterDetails =
    "Reads FILE (or standard input) and writes standard output (or -o FILE), a block of 1 MiB at a time.\n"
    "A regular output file appears only once complete; a device or pipe is written directly.";

}  // namespace

// The table is built on the first call and lives until exit, which keeps the pointers from find()
// valid. Rows are filled by position in the order of Command's fields, so a field added in the
// middle shifts every row. check and install have false for `uses_module`: they deal with the DLL
// as a file and must be able to start without one loaded. encode has true because --default is
// mapped through dll(). An option row gives the long name, the letter (0 for none), the value's
// name (nullptr for a plain switch) and the help text, then a kind such as kRepeated where needed.
const std::vector<Command>& commands()
{
    // clang-format off
    static const std::vector<Command> table = {
        {"info", "show the module's identity, code pages and export table", "", 0, true, {},
         "Loads the tervik.dll beside tervik.exe and shows what it answers.", info_command},
        {"locale", "show locale entries by number or LOCALE_* name (all without arguments)", "[TYPE...]", 1000,
         true, {},
         "Each TYPE is a LOCALE_* name or a number, decimal or hexadecimal with 0x (0x1004, 4100).\n"
         "A type the module does not answer is reported; the exit status is then 1.",
         locale_command},
        {"check", "check a tervik.dll: file, PE headers, exports, answers, version (0: all hold)", "[PATH]", 1,
         false, {},
         "Checks PATH, or the tervik.dll beside tervik.exe, without loading it first: whether the file is there\n"
         "and readable, its PE headers and machine, its export table, then loads it, calls every export once\n"
         "for an answer known in advance and compares its version resource.  Each check is one line.  An arm64\n"
         "DLL, which only an ARM64 process loads, is checked from its file: the exports and the version.",
         check_command},
        {"install", "copy the tervik.dll that matches the host programs in DIR into DIR", "DIR", 1, false,
         {{"arch", 0, "x86|x64|arm64", "copy the DLL of this machine, whatever the programs in DIR are"},
          {"force", 0, nullptr, "replace a different tervik.dll in DIR"}},
         "Reads the machine of every .exe in DIR and copies the tervik.dll built for it (x86, x64 or arm64),\n"
         "through a temporary file.  Refuses when DIR holds no program or programs of more than one machine\n"
         "(give --arch).",
         install_command},
        {"sort", "sort lines by CompareStringA", "[FILE...]", 100000, true,
         {kInputOption,
          kOutputOption,
          {"ignore-leading-blanks", 'b', nullptr, "skip the blanks (space, tab) at the start of each key"},
          {"ignore-case", 'f', nullptr, "compare with NORM_IGNORECASE"},
          {"string-sort", 0, nullptr, "compare with SORT_STRINGSORT"},
          {"reverse", 'r', nullptr, "largest first; equal lines keep their input order"},
          {"unique", 'u', nullptr, "keep the first of each run of equal lines (equal keys, with -k)"},
          {"stable", 's', nullptr, "with -k, keep lines of equal keys in input order, not compared whole"},
          {"key", 'k', "KEYDEF", "sort by a key, POS1[,POS2], each POS F[.C][bfr]; again for the next key", kRepeated},
          {"field-separator", 't', "SEP", "fields end at SEP, not where blanks begin"},
          {"zero-terminated", 'z', nullptr, "lines end with a zero byte, not LF"},
          {"merge", 'm', nullptr, "merge inputs that are each sorted already"},
          {"check", 'c', "WHEN",
           "only tell whether the input is sorted: 0 if so, 1 naming the first line out of order "
           "(quiet or silent: naming nothing)",
           kOptionalValue},
          {"quiet-check", 'C', nullptr, "like --check=quiet", kLetterOnly},
          {"buffer-size", 'S', "SIZE", "sort at most SIZE in memory at once: KiB, or b, K, M, G, T, % (default 256M)"},
          {"temporary-directory", 'T', "DIR",
           "merge through files in DIR (default: $TMPDIR or /tmp; on Windows beside the output, or %TEMP%)"},
          {"parallel", 0, "N", "sort on N threads (default: the number of processors)"}},
         "Reads every FILE in turn (or standard input).  Lines end at LF; a CR before it belongs to the line\n"
         "end, and each line keeps its own.  A last line without one gets the line end of the line before\n"
         "it.  Lines are compared as zero-terminated strings (CompareStringA with -1 for both counts); a line\n"
         "with zero bytes piece by piece.  With -k each key is compared so, and lines of equal keys then\n"
         "whole, case counting, unless -s or -u.  The sort is stable: equal lines keep their input order,\n"
         "whatever SIZE and DIR.  Input larger than SIZE is sorted in runs that are merged from temporary\n"
         "files, which are always removed.  With --unique, --check also fails on equal neighbours.  Progress\n"
         "goes to standard error when it is a terminal.",
         sort_command},
        {"upper", "bytes to upper case (CharUpperBuffA)", "[FILE]", 1, true, {kInputOption, kOutputOption},
         kFilterDetails, upper_command},
        {"lower", "bytes to lower case (CharLowerBuffA)", "[FILE]", 1, true, {kInputOption, kOutputOption},
         kFilterDetails, lower_command},
        {"to-oem", "ANSI text to OEM (CharToOemBuffA)", "[FILE]", 1, true, {kInputOption, kOutputOption},
         kFilterDetails, to_oem_command},
        {"from-oem", "OEM (DOS) text to ANSI (OemToCharBuffA)", "[FILE]", 1, true, {kInputOption, kOutputOption},
         kFilterDetails, from_oem_command},
        {"decode", "Windows-1257 text to UTF-8 (MultiByteToWideChar)", "[FILE]", 1, true,
         {kInputOption, kOutputOption}, kFilterDetails, decode_command},
        {"encode", "UTF-8 text to Windows-1257 (libtervik's crossing)", "[FILE]", 1, true,
         {kInputOption, kOutputOption,
          {"default", 0, "CHAR", "the stand-in for a character without a byte, itself one that has a byte (default ?)"}},
         "A leading UTF-8 byte order mark is dropped.  Input that is not UTF-8 stops the run with the offset\n"
         "of the first bad byte; standard output gets everything before that byte, a named output nothing.\n"
         "Characters without a byte in Windows-1257 become the default byte each; their number is\n"
         "reported and the exit status is then 1.",
         encode_command},
    };
    // clang-format on
    return table;
}

}  // namespace tool
