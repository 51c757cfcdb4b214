// Which table of kernels the DLL chose: after its first call that needs
// one, the pointer that it keeps (detail::chosen_paths) must point to the
// table the test names, kNeonPaths in the release DLL and kScalarPaths in
// the one built with the scalar path alone; else the tests of "both paths"
// would run one path twice.  chosen_path.sh finds the two in the DLL's
// symbol table and passes their addresses relative to the DLL's base.
//   chosen_path.exe PATH_OF_DLL CHOSEN_RVA TABLE_RVA
#include "exports.h"

// The hexadecimal number that ends `text` before `end`, and where it starts.
static const char* last_number(const char* text, const char* end, uint64_t* value)
{
    while (end > text && end[-1] == ' ') --end;
    const char* start = end;
    while (start > text && start[-1] != ' ') --start;
    *value = 0;
    for (const char* p = start[0] == '0' && start[1] == 'x' ? start + 2 : start; p < end; ++p)
        *value = *value * 16 + (uint64_t)(*p <= '9' ? *p - '0' : (*p | 0x20) - 'a' + 10);
    return start;
}

int test_main(const char* argument)
{
    static char path[1024];
    uint64_t chosen_rva, table_rva;
    const char* end = argument + text_length(argument);
    end = last_number(argument, end, &table_rva);
    end = last_number(argument, end, &chosen_rva);
    while (end > argument && end[-1] == ' ') --end;
    if (end - argument >= (int)sizeof path || chosen_rva == 0 || table_rva == 0) {
        put_line("usage: chosen_path.exe PATH_OF_DLL CHOSEN_RVA TABLE_RVA");
        return 2;
    }
    memcpy(path, argument, (size_t)(end - argument));

    HMODULE module = load_module(path);
    const Exports dll = exports_of(module);
    const uintptr_t base = (uintptr_t)module;
    const void* const* chosen = (const void* const*)(base + chosen_rva);
    check(*chosen == NULL, "no table is chosen before the first call that needs one");
    char text[] = "abc";
    dll.CharUpperBuffA(text, 3);
    check(*chosen == (const void*)(base + table_rva), "the first call chose the table the test names");
    if (failures() == 0) put_line("the DLL chose the table the test names");
    return failures() ? 1 : 0;
}
