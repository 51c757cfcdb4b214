// tervik info: the module's identity, its code pages and its export table as
// the loaded tervik.dll reports it.
#include <windows.h>

#include <cstdio>
#include <string>

#include "command.h"
#include "module.h"
#include "module_files.h"
#include "pe_image.h"

namespace tool {

namespace {

// Gives the entry as UTF-8 for the module's own default language, or "?" when the call returns 0,
// as it does for an entry that does not fit the buffer.
std::string locale_text(LCTYPE type)
{
    char buffer[64] = {};
    // The qualified name is needed: inside its own initializer a plain `dll` would already mean
    // this variable.
    const auto& dll = tool::dll();
    const int n = dll.GetLocaleInfoA(dll.GetUserDefaultLangID(), type, buffer, sizeof buffer);
    // The count includes the terminating zero, so "1257" comes back as 5 and keeps 4 characters.
    return n > 0 ? cp1257_to_utf8(std::string(buffer, n - 1)) : std::string("?");
}

void print_exports(const pe::Image& image)
{
    pe::ExportTable table;
    std::string error;
    // An unreadable table is reported as its own line of the listing, and the command still ends
    // with kOk.
    if (!image.exports(table, error)) {
        std::printf("Exports:            %s\n", error.c_str());
        return;
    }
    std::printf("Exports of %s (ordinal base %lu, %lu functions):\n", table.module_name.c_str(),
                static_cast<unsigned long>(table.base), static_cast<unsigned long>(table.function_count));
    // Comparing the distance from the base avoids computing base + count, which could overflow.
    // With base 1 and count 3 it visits 1, 2 and 3.
    for (std::uint32_t ordinal = table.base; ordinal - table.base < table.function_count; ++ordinal) {
        // Scanning the names for each ordinal sorts the listing by ordinal. A function without a
        // name prints nothing, and one with two names prints two lines.
        for (const auto& e : table.named)
            if (e.ordinal == ordinal) std::printf("  %3lu  %s\n", static_cast<unsigned long>(ordinal), e.name.c_str());
    }
}

}  // namespace

int info_command(const Arguments&)
{
    const auto& dll = tool::dll();
    const std::string path = module_path(loaded_module());
    const pe::Image image = pe::Image::loaded(loaded_module());
    std::printf("Module:             %s\n", path.c_str());
    std::printf("Machine:            %s (%s)\n", pe::machine_name(image.machine()).c_str(),
                image.pe32_plus() ? "PE32+" : "PE32");
    const std::string version = file_version(path);
    std::printf("Version:            %s (tervik.exe %s)\n", version.empty() ? "?" : version.c_str(), TERVIK_VERSION);
    std::printf("Language:           %s (%s), LANGID 0x%04X user, 0x%04X system\n", locale_text(0x1001).c_str(),
                locale_text(0x04).c_str(), dll.GetUserDefaultLangID(), dll.GetSystemDefaultLangID());
    std::printf("Country:            %s (%s)\n", locale_text(0x1002).c_str(), locale_text(0x08).c_str());
    std::printf("Character set:      %u\n", dll.GetANSICharset());
    std::printf("ANSI code page:     %s\n", locale_text(0x1004).c_str());
    std::printf("OEM code page:      %s\n", locale_text(0x0B).c_str());
    std::printf("\n");
    print_exports(image);
    return kOk;
}

}  // namespace tool
