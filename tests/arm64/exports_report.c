// The frame of the DLL as the loader mapped it: its machine, its export
// table (base, every name with its ordinal, each ordinal finding the same
// function as its name, none outside the range), its imports and the
// directories that the loader and the unwinder need.  It prints what must
// be the same for the ARM64 and the x64 DLL, and checks the machine
// against its own, so that the two outputs compare line for line.
//   exports_report.exe PATH_OF_DLL
#include "runtime.h"

#if defined(__aarch64__)
#define THIS_MACHINE IMAGE_FILE_MACHINE_ARM64
#else
#define THIS_MACHINE IMAGE_FILE_MACHINE_AMD64
#endif

static const void* at(HMODULE module, DWORD rva)
{
    return (const char*)module + rva;
}

static const IMAGE_DATA_DIRECTORY* directory(const IMAGE_NT_HEADERS* nt, int which)
{
    return &nt->OptionalHeader.DataDirectory[which];
}

static void report_exports(HMODULE module, const IMAGE_NT_HEADERS* nt)
{
    const IMAGE_EXPORT_DIRECTORY* table = at(module, directory(nt, IMAGE_DIRECTORY_ENTRY_EXPORT)->VirtualAddress);
    const DWORD* names = at(module, table->AddressOfNames);
    const WORD* ordinals = at(module, table->AddressOfNameOrdinals);
    put("exports: base ");
    put_int(table->Base);
    put(", ");
    put_int(table->NumberOfFunctions);
    put(" functions, ");
    put_int(table->NumberOfNames);
    put_line(" names");
    for (DWORD i = 0; i < table->NumberOfNames; ++i) {
        const char* name = at(module, names[i]);
        const DWORD ordinal = table->Base + ordinals[i];
        put("export ");
        put(name);
        put(" @");
        put_int(ordinal);
        put_line("");
        check(GetProcAddress(module, name) == GetProcAddress(module, MAKEINTRESOURCEA(ordinal)),
              "the ordinal finds what the name finds");
    }
    check(GetProcAddress(module, MAKEINTRESOURCEA(table->Base - 1)) == NULL, "no export below the base");
    check(GetProcAddress(module, MAKEINTRESOURCEA(table->Base + table->NumberOfFunctions)) == NULL,
          "no export past the last ordinal");
}

// The import names of one DLL in order, so that two linkers' orders compare.
static void put_sorted(const char** names, int count)
{
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && text_order(names[j - 1], names[j]) > 0; --j) {
            const char* swap = names[j];
            names[j] = names[j - 1];
            names[j - 1] = swap;
        }
    for (int i = 0; i < count; ++i) {
        put("  ");
        put_line(names[i]);
    }
}

static void report_imports(HMODULE module, const IMAGE_NT_HEADERS* nt)
{
    const IMAGE_IMPORT_DESCRIPTOR* dll = at(module, directory(nt, IMAGE_DIRECTORY_ENTRY_IMPORT)->VirtualAddress);
    for (; dll->Name != 0; ++dll) {
        char lower[64];
        const char* name = at(module, dll->Name);
        size_t n = 0;
        for (; name[n] && n + 1 < sizeof lower; ++n)
            lower[n] = (char)(name[n] >= 'A' && name[n] <= 'Z' ? name[n] + 32 : name[n]);
        lower[n] = 0;
        put("imports from ");
        put_line(lower);
        const char* functions[64];
        int count = 0;
        for (const ULONG_PTR* entry = at(module, dll->OriginalFirstThunk); *entry && count < 64; ++entry) {
            check((*entry & IMAGE_ORDINAL_FLAG) == 0, "imports by name");
            functions[count++] = ((const IMAGE_IMPORT_BY_NAME*)at(module, (DWORD)*entry))->Name;
        }
        put_sorted(functions, count);
    }
}

static void report_directories(const IMAGE_NT_HEADERS* nt)
{
    const WORD kept = IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE | IMAGE_DLLCHARACTERISTICS_NX_COMPAT;
    put("relocatable and not executable data: ");
    put_line((nt->OptionalHeader.DllCharacteristics & kept) == kept ? "yes" : "no");
    put("relocations: ");
    put_line(directory(nt, IMAGE_DIRECTORY_ENTRY_BASERELOC)->Size ? "yes" : "none");
    put("unwind table: ");
    put_line(directory(nt, IMAGE_DIRECTORY_ENTRY_EXCEPTION)->Size ? "yes" : "none");
    put("thread-local storage (code that runs at load): ");
    put_line(directory(nt, IMAGE_DIRECTORY_ENTRY_TLS)->Size ? "yes" : "none");
    put("entry point: ");
    put_line(nt->OptionalHeader.AddressOfEntryPoint ? "yes" : "none");
}

int test_main(const char* path)
{
    HMODULE module = load_module(path);
    const IMAGE_NT_HEADERS* nt = at(module, ((const IMAGE_DOS_HEADER*)module)->e_lfanew);
    check(nt->FileHeader.Machine == THIS_MACHINE, "the DLL's machine is this program's");
    check(nt->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC, "a PE32+ header");
    report_exports(module, nt);
    report_imports(module, nt);
    report_directories(nt);
    return failures() ? 1 : 0;
}
