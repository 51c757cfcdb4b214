// tervik info: the module's identity, its code pages and its export table as
// the loaded tervik.dll reports it.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli.h"
#include "langfunc.h"
#include "module_files.h"

namespace {

// Gives "?" when the call fails, which includes a value that does not fit in the 64 bytes.
std::string locale_text(LCTYPE type)
{
    char buffer[64] = {};
    const int n = GetLocaleInfoA(GetUserDefaultLangID(), type, buffer, sizeof buffer);
    // The count includes the terminating zero, so "1257" comes back as 5 and four characters are
    // kept.
    return n > 0 ? cli::cp1257_to_utf8(std::string(buffer, n - 1)) : std::string("?");
}

// Walks the headers of the mapped image, where every RVA is simply an offset from the module
// handle. The same arithmetic would not hold for a file read from disk, whose sections lie at
// other offsets. The headers are read in the 32-bit layout, and the data directory sits elsewhere
// in a 64-bit one.
void print_exports(HMODULE module)
{
    auto* base = reinterpret_cast<const unsigned char*>(module);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const auto& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    auto* dir = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    auto* names = reinterpret_cast<const DWORD*>(base + dir->AddressOfNames);
    // Runs parallel to `names`: entry i is the function index of name i, without the ordinal base.
    auto* ordinals = reinterpret_cast<const WORD*>(base + dir->AddressOfNameOrdinals);
    std::printf("Exports of %s (ordinal base %lu, %lu functions):\n", base + dir->Name,
                static_cast<unsigned long>(dir->Base), static_cast<unsigned long>(dir->NumberOfFunctions));
    // The name table is sorted by name, so the outer loop goes by function index to list in
    // ordinal order. With base 1, index 4 prints as 5. A function without a name prints nothing,
    // and one with two names prints twice.
    for (DWORD ordinal = 0; ordinal < dir->NumberOfFunctions; ++ordinal) {
        for (DWORD i = 0; i < dir->NumberOfNames; ++i) {
            if (ordinals[i] == ordinal)
                std::printf("  %3lu  %s\n", static_cast<unsigned long>(ordinal + dir->Base),
                            reinterpret_cast<const char*>(base + names[i]));
        }
    }
}

}  // namespace

int run_info(const std::vector<std::string>& args)
{
    if (!args.empty()) return cli::fail(cli::kUsage, "info: unexpected argument '" + args.front() + "'");
    // This neither loads the DLL nor adds a reference, so there is nothing to free. When the
    // module is not loaded the handle is null, path and version show "?", and the export list is
    // left out.
    HMODULE module = GetModuleHandleA("tervik.dll");
    char path[MAX_PATH] = "?";
    if (module) GetModuleFileNameA(module, path, sizeof path);
    std::printf("Module:             %s\n", path);
    std::printf("Version:            %s (tervik.exe %s)\n", module ? tool::file_version(path).c_str() : "?",
                TERVIK_VERSION);
    // The temporary strings live until the whole printf call ends, so their c_str() pointers stay
    // valid.
    std::printf("Language:           %s (%s), LANGID 0x%04X user, 0x%04X system\n",
                locale_text(0x1001).c_str(), locale_text(0x04).c_str(), GetUserDefaultLangID(),
                GetSystemDefaultLangID());
    std::printf("Country:            %s (%s)\n", locale_text(0x1002).c_str(), locale_text(0x08).c_str());
    std::printf("Character set:      %u\n", GetANSICharset());
    std::printf("ANSI code page:     %s\n", locale_text(0x1004).c_str());
    std::printf("OEM code page:      %s\n", locale_text(0x0B).c_str());
    std::printf("\n");
    if (module) print_exports(module);
    return cli::kOk;
}
