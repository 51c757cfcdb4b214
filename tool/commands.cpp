// The subcommands of tervik.exe, in the order --help lists them.
#include "cli.h"

int run_info(const std::vector<std::string>& args);
int run_locale(const std::vector<std::string>& args);

namespace cli {

const std::vector<Command>& commands()
{
    static const std::vector<Command> table = {
        {"info", "show the module's identity, code pages and export table", "info", run_info},
        {"locale", "show locale entries by number or LOCALE_* name (all without arguments)",
         "locale [TYPE...]", run_locale},
    };
    return table;
}

}  // namespace cli
