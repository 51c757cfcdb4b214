// The subcommands of tervik.exe, in the order --help lists them.
#include "cli.h"

// These handlers are declared at global scope, before namespace cli opens, so their definitions
// must stand outside that namespace too. Each takes a list of strings and returns an int, which
// lets the table below hold them all in one column; a new subcommand needs both a declaration here
// and a row there.
int run_info(const std::vector<std::string>& args);
int run_locale(const std::vector<std::string>& args);
int run_check(const std::vector<std::string>& args);
int run_install(const std::vector<std::string>& args);
int run_sort(const std::vector<std::string>& args);
int run_upper(const std::vector<std::string>& args);
int run_lower(const std::vector<std::string>& args);
int run_to_oem(const std::vector<std::string>& args);
int run_from_oem(const std::vector<std::string>& args);
int run_decode(const std::vector<std::string>& args);
int run_encode(const std::vector<std::string>& args);

namespace cli {

// A row holds the name, the summary, the synopsis and the handler. The synopsis repeats the name,
// so renaming a command means changing both strings. Options appear only as text in the summary
// and synopsis, as with --force of install, so a handler's new option has to be added to them by
// hand.
const std::vector<Command>& commands()
{
    // Built once, on the first call, and kept until exit, so references and pointers to its rows
    // stay valid between calls. Only the handlers' addresses are stored; building the table runs
    // none of them.
    static const std::vector<Command> table = {
        {"info", "show the module's identity, code pages and export table", "info", run_info},
        {"locale", "show locale entries by number or LOCALE_* name (all without arguments)",
         "locale [TYPE...]", run_locale},
        {"check", "check the tervik.dll beside this program: exports, answers, version (0: all hold)", "check",
         run_check},
        {"install", "copy tervik.dll into DIR beside a host program (--force: replace a different one)",
         "install DIR [--force]", run_install},
        {"sort", "sort lines by CompareStringA (-f ignore case, --string-sort, -r, -u, -o FILE)",
         "sort [-f|--ignore-case] [--string-sort] [-r|--reverse] [-u|--unique] [-o FILE] [FILE]", run_sort},
        {"upper", "bytes to upper case (CharUpperBuffA)", "upper [-i FILE] [-o FILE]", run_upper},
        {"lower", "bytes to lower case (CharLowerBuffA)", "lower [-i FILE] [-o FILE]", run_lower},
        {"to-oem", "ANSI text to OEM (CharToOemBuffA)", "to-oem [-i FILE] [-o FILE]", run_to_oem},
        {"from-oem", "OEM (DOS) text to ANSI (OemToCharBuffA)", "from-oem [-i FILE] [-o FILE]", run_from_oem},
        {"decode", "Windows-1257 text to UTF-8 (MultiByteToWideChar)", "decode [-i FILE] [-o FILE]", run_decode},
        {"encode", "UTF-8 text to Windows-1257 (WideCharToMultiByte); 1 when a character had no byte",
         "encode [--default CHAR] [-i FILE] [-o FILE]", run_encode},
    };
    return table;
}

}  // namespace cli
