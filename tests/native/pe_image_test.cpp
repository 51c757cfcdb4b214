// The PE reader on small hand-built images of both kinds: their headers,
// export and import tables as the file lays them out and as the loader maps
// them, and damaged or truncated files, which must give an error and never a
// read past the bytes given (the sanitizers watch).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "pe_image.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Stores the low 16 bits of v with the low byte first, as PE fields are laid out, so 0x1234
// becomes 34 12 and higher bits are dropped. Nothing checks the range: at + 1 must lie inside b.
void put16(Bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
// The wider writers split the value and pass the low half down first, so the byte order is decided
// in put16 alone.
void put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
void put64(Bytes& b, std::size_t at, std::uint64_t v)
{
    put32(b, at, static_cast<std::uint32_t>(v));
    put32(b, at + 4, static_cast<std::uint32_t>(v >> 32));
}
void put_text(Bytes& b, std::size_t at, const char* text) { std::memcpy(&b[at], text, std::strlen(text) + 1); }

// The file offsets of the fixture.  Its one section lies at file offset
// 0x200 and at RVA 0x1000, so that reading one layout as the other fails.
constexpr std::size_t kNt = 0x40;
// The signature takes 4 bytes and the file header 20, which puts the optional header at 0x58.
constexpr std::size_t kOptional = kNt + 24;
constexpr std::uint32_t kSectionRva = 0x1000;
constexpr std::size_t kSectionFile = 0x200;
constexpr std::size_t kFileSize = 0x400;
// Holds only for RVAs inside the section, 0x1000 to 0x11FF: 0x1100 gives 0x300. A smaller RVA
// would wrap around in the unsigned subtraction.
std::size_t file_offset(std::uint32_t rva) { return rva - kSectionRva + kSectionFile; }

// A DLL "fix.dll" exporting Alpha (ordinal 1) and Beta (ordinal 2), importing
// HeapAlloc by name and ordinal 7 from kernel32.dll.
Bytes fixture(bool pe32_plus)
{
    // The zero fill is part of the image. It supplies the last byte of the PE signature, the empty
    // descriptor that ends the import directory, the empty slot that ends each import table and
    // the two hint bytes before HeapAlloc.
    Bytes b(kFileSize, 0);
    b[0] = 'M', b[1] = 'Z';
    put32(b, 0x3C, kNt);
    put_text(b, kNt, "PE");
    put16(b, kNt + 4, pe32_plus ? pe::kMachineAmd64 : pe::kMachineI386);
    put16(b, kNt + 6, 1);
    // Fixed fields plus sixteen 8-byte directory entries: 112 + 128 for PE32+, 96 + 128 for PE32.
    // The section table is found from this size, so it must agree with what is written below.
    const std::size_t optional_size = pe32_plus ? 240 : 224;
    put16(b, kNt + 20, optional_size);
    put16(b, kNt + 22, pe::kFileDll | 0x0002);
    put16(b, kOptional, pe32_plus ? 0x20B : 0x10B);
    put32(b, kOptional + 16, 0x1234);
    // PE32+ widens the image base to 8 bytes and starts it 4 bytes earlier. The fields from offset
    // 40 to 70 sit at the same place in both kinds.
    if (pe32_plus)
        put64(b, kOptional + 24, 0x180000000ull);
    else
        put32(b, kOptional + 28, 0x10000000);
    put16(b, kOptional + 40, 6), put16(b, kOptional + 42, 1);
    put16(b, kOptional + 48, 5), put16(b, kOptional + 50, 2);
    put32(b, kOptional + 56, 0x2000);
    put32(b, kOptional + 60, kSectionFile);
    put16(b, kOptional + 68, 2);
    put16(b, kOptional + 70, 0x0140);
    // The directory count moves because the stack and heap sizes before it are 8 bytes wide in
    // PE32+. The entries follow the count directly, an RVA and a size each.
    const std::size_t count = kOptional + (pe32_plus ? 108 : 92);
    put32(b, count, 16);
    put32(b, count + 4, 0x1000), put32(b, count + 8, 0x80);  // exports
    put32(b, count + 12, 0x1080), put32(b, count + 16, 40);  // imports
    const std::size_t section = kOptional + optional_size;
    put_text(b, section, ".data");
    put32(b, section + 8, 0x200), put32(b, section + 12, kSectionRva);
    put32(b, section + 16, 0x200), put32(b, section + 20, kSectionFile);

    const std::size_t dir = file_offset(0x1000);
    // The export directory gives the module name, the ordinal base, both counts and then the RVAs
    // of the function, name and name ordinal tables.
    put32(b, dir + 12, 0x1100);
    put32(b, dir + 16, 1);
    put32(b, dir + 20, 2), put32(b, dir + 24, 2);
    put32(b, dir + 28, 0x1030), put32(b, dir + 32, 0x1040), put32(b, dir + 36, 0x1050);
    put32(b, file_offset(0x1030), 0x1111), put32(b, file_offset(0x1034), 0x2222);
    // Beta is listed before Alpha, against the order of the functions, so a reader that ignores
    // the name ordinal table pairs the names with the wrong RVAs.
    put32(b, file_offset(0x1040), 0x1110), put32(b, file_offset(0x1044), 0x1120);
    // These are indexes into the function table, without the base: Beta has index 1, hence RVA
    // 0x2222 and ordinal 1 + 1 = 2.
    put16(b, file_offset(0x1050), 1), put16(b, file_offset(0x1052), 0);
    put_text(b, file_offset(0x1100), "fix.dll");
    put_text(b, file_offset(0x1110), "Beta");
    put_text(b, file_offset(0x1120), "Alpha");

    const std::size_t desc = file_offset(0x1080);
    // The lookup table, the module name and the address table. The reported slot RVAs are those of
    // the address table at 0x10E0.
    put32(b, desc, 0x10C0), put32(b, desc + 12, 0x1130), put32(b, desc + 16, 0x10E0);
    const std::size_t slot = pe32_plus ? 8 : 4;
    // Before loading, both tables hold the same entries: the RVA of a hint and name, then an
    // ordinal marked by the top bit of the slot, which is bit 63 or bit 31 by kind.
    for (std::uint32_t table : {0x10C0u, 0x10E0u}) {
        put32(b, file_offset(table), 0x1140);
        if (pe32_plus)
            put64(b, file_offset(table) + slot, 0x8000000000000007ull);
        else
            put32(b, file_offset(table) + slot, 0x80000007u);
    }
    put_text(b, file_offset(0x1130), "kernel32.dll");
    put_text(b, file_offset(0x1142), "HeapAlloc");
    return b;
}

// The same image as the loader lays it out.
Bytes mapped(const Bytes& file)
{
    // The headers stay at offset 0 and the section moves from 0x200 to 0x1000. The gap and the
    // tail stay zero, up to the 0x2000 bytes the header declares.
    Bytes image(0x2000, 0);
    std::memcpy(image.data(), file.data(), kSectionFile);
    std::memcpy(&image[kSectionRva], &file[kSectionFile], kFileSize - kSectionFile);
    return image;
}

// Flattens the table into one line so that a test can compare it whole. A failure starts with
// "error: ", which is how the tests tell it from a table.
std::string exports_text(const pe::Image& image)
{
    pe::ExportTable t;
    std::string error;
    if (!image.exports(t, error)) return "error: " + error;
    std::string text = t.module_name + " base " + std::to_string(t.base) + " " + std::to_string(t.function_count) +
                       "/" + std::to_string(t.name_count);
    for (const auto& e : t.named) text += " " + e.name + "@" + std::to_string(e.ordinal) + "=" + std::to_string(e.rva);
    return text;
}

// An import without a name is shown as # and its ordinal. An image that imports nothing gives an
// empty string, which differs from an error.
std::string imports_text(const pe::Image& image)
{
    std::vector<pe::ImportedModule> modules;
    std::string error;
    if (!image.imports(modules, error)) return "error: " + error;
    std::string text;
    for (const auto& m : modules) {
        text += m.name + ":";
        for (const auto& f : m.functions)
            text += " " + (f.name.empty() ? "#" + std::to_string(f.ordinal) : f.name) + "@" + std::to_string(f.slot_rva);
    }
    return text;
}

// RVAs are printed in decimal: 8738 is 0x2222 and 4369 is 0x1111. The names keep the order of the
// name table.
const char* const kExports = "fix.dll base 1 2/2 Beta@2=8738 Alpha@1=4369";

class BothKinds : public ::testing::TestWithParam<bool> {};

TEST_P(BothKinds, HeadersExportsAndImportsReadTheSameInBothLayouts)
{
    const bool plus = GetParam();
    const Bytes file = fixture(plus);
    const Bytes image = mapped(file);
    const unsigned slot = plus ? 8 : 4;
    const std::string imports = "kernel32.dll: HeapAlloc@" + std::to_string(0x10E0) + " #7@" +
                                std::to_string(0x10E0 + slot);
    for (const auto& [bytes, layout] : {std::pair{&file, pe::Layout::File}, std::pair{&image, pe::Layout::Mapped}}) {
        const pe::Image pe(bytes->data(), bytes->size(), layout);
        ASSERT_TRUE(pe.valid()) << pe.error();
        EXPECT_EQ(pe.machine(), plus ? pe::kMachineAmd64 : pe::kMachineI386);
        EXPECT_EQ(pe.pe32_plus(), plus);
        EXPECT_EQ(pe.image_base(), plus ? 0x180000000ull : 0x10000000ull);
        EXPECT_EQ(pe.entry_point(), 0x1234u);
        EXPECT_EQ(pe.size_of_image(), 0x2000u);
        EXPECT_EQ(pe.os_version().major, 6);
        EXPECT_EQ(pe.os_version().minor, 1);
        EXPECT_EQ(pe.subsystem_version().major, 5);
        EXPECT_EQ(pe.subsystem_version().minor, 2);
        EXPECT_EQ(pe.subsystem(), 2);
        EXPECT_EQ(pe.dll_characteristics(), 0x0140);
        EXPECT_TRUE(pe.characteristics() & pe::kFileDll);
        EXPECT_EQ(pe.directory(pe::kImportDirectory).size, 40u);
        EXPECT_EQ(pe.directory(pe::kTlsDirectory).rva, 0u);
        // An index beyond the sixteen entries must give an empty entry, not whatever bytes follow
        // the directories.
        EXPECT_EQ(pe.directory(99).rva, 0u);
        EXPECT_EQ(exports_text(pe), kExports);
        EXPECT_EQ(imports_text(pe), imports);
    }
}

TEST_P(BothKinds, ATruncatedFileGivesAnErrorOrTheWholeTablesNeverMore)
{
    const Bytes file = fixture(GetParam());
    const pe::Image whole(file.data(), file.size(), pe::Layout::File);
    const std::string exports = exports_text(whole), imports = imports_text(whole);
    // At n = 0 the data pointer may be null, and the reader must still answer with an error.
    for (std::size_t n = 0; n < file.size(); ++n) {
        const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));  // exactly n bytes for ASan
        const pe::Image pe(cut.data(), cut.size(), pe::Layout::File);
        if (!pe.valid()) {
            EXPECT_FALSE(pe.error().empty());
            continue;
        }
        const std::string e = exports_text(pe), i = imports_text(pe);
        // A shortened list is the failure looked for here. From n = 0x34C on the cut loses only
        // zero padding, so the whole text is then a right answer too.
        EXPECT_TRUE(e == exports || e.rfind("error: ", 0) == 0) << n << ": " << e;
        EXPECT_TRUE(i == imports || i.rfind("error: ", 0) == 0) << n << ": " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Pe, BothKinds, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Pe32Plus" : "Pe32"; });

struct Damage {
    // Becomes the test's name, so it must be unique and hold only letters, digits and underscores.
    const char* name;
    std::function<void(Bytes&)> apply;
    const char* headers;  // the header error, or "" when the headers read
    // A null pointer here or in imports means the damage must leave that table's text unchanged.
    const char* exports;  // exports_text, or its start
    // Unlike for exports, an empty string is compared exactly: no modules and no error.
    const char* imports;
};

// The directory count of the PE32 fixture; the export RVA is 4 bytes after it and the import RVA
// 12.
const std::size_t kCount32 = kOptional + 92;

// Several values sit just past a limit or invite overflow. Name ordinal 2 is the first index
// beyond two functions; an import descriptor at 0x11F0 would end at 0x1204, past the section's end
// at 0x1200; 0x7FFFFFFF functions of 4 bytes each do not fit in 32 bits. Entries with a header
// error never reach the table checks, so their last two fields are unused.
const Damage kDamages[] = {
    {"NoMz", [](Bytes& b) { b[0] = 'X'; }, "not a program or DLL (no MZ header)", "", ""},
    {"PeHeaderPastTheEnd", [](Bytes& b) { put32(b, 0x3C, 0x7FFFFFF0); }, "truncated before the PE header", "", ""},
    {"NoPeSignature", [](Bytes& b) { b[kNt + 1] = 'X'; }, "not a PE file (no PE signature)", "", ""},
    {"UnknownOptionalHeader", [](Bytes& b) { put16(b, kOptional, 0x107); }, "unknown optional header", "", ""},
    {"OptionalHeaderTooShort", [](Bytes& b) { put16(b, kNt + 20, 64); }, "truncated optional header", "", ""},
    {"SectionTablePastTheEnd", [](Bytes& b) { put16(b, kNt + 6, 0x4000); }, "truncated section table", "", ""},
    {"NoDirectories", [](Bytes& b) { put32(b, kCount32, 0); }, "", "error: no export table", ""},  // no imports either
    {"ExportDirectoryOutsideSections", [](Bytes& b) { put32(b, kCount32 + 4, 0x5000); }, "",
     "error: damaged export table", nullptr},
    {"ModuleNameOutsideSections", [](Bytes& b) { put32(b, file_offset(0x1000) + 12, 0x9000); }, "",
     "error: damaged export table", nullptr},
    {"ModuleNameRunsOffTheSection",
     [](Bytes& b) {
         // The name fills the last 8 bytes of the section, 0x11F8 to 0x11FF, with no terminator.
         // The file ends there as well, so an unbounded string read would leave the buffer.
         put32(b, file_offset(0x1000) + 12, 0x11F8);
         std::memset(&b[file_offset(0x11F8)], 'x', 8);
     },
     "",
     "error: damaged export table", nullptr},
    {"NameOrdinalPastTheFunctions", [](Bytes& b) { put16(b, file_offset(0x1050), 2); }, "",
     "error: damaged export table (name 0)", nullptr},
    {"TooManyFunctions", [](Bytes& b) { put32(b, file_offset(0x1000) + 20, 0x7FFFFFFF); }, "",
     "error: damaged export table (too many entries)", nullptr},
    {"ImportDirectoryCrossesTheSectionEnd", [](Bytes& b) { put32(b, kCount32 + 12, 0x11F0); }, "", nullptr,
     "error: damaged import table"},
    {"ImportedNameOutsideSections", [](Bytes& b) { put32(b, file_offset(0x10C0), 0x8000); }, "", nullptr,
     "error: damaged import table (kernel32.dll)"},
};

class Damaged : public ::testing::TestWithParam<Damage> {};

TEST_P(Damaged, GivesItsErrorAndReadsNothingOutside)
{
    const Damage& d = GetParam();
    // The damages use PE32 offsets, so the fixture must be of that kind.
    Bytes file = fixture(false);
    d.apply(file);
    const pe::Image pe(file.data(), file.size(), pe::Layout::File);
    EXPECT_EQ(pe.error(), d.headers);
    if (!pe.valid()) return;
    const std::string e = exports_text(pe), i = imports_text(pe);
    // Only the start is compared, so an expected text may leave out the detail that follows it.
    if (d.exports) EXPECT_EQ(e.substr(0, std::strlen(d.exports)), d.exports);
    else EXPECT_EQ(e, kExports);
    // The temporary fixture lives until the end of the full expression, so its bytes are still
    // there while imports_text reads them.
    if (!d.imports) EXPECT_EQ(i, imports_text(pe::Image(fixture(false).data(), kFileSize, pe::Layout::File)));
    else if (!*d.imports) EXPECT_EQ(i, "");
    else EXPECT_EQ(i.substr(0, std::strlen(d.imports)), d.imports) << i;
}

INSTANTIATE_TEST_SUITE_P(Pe, Damaged, ::testing::ValuesIn(kDamages), [](const auto& info) { return info.param.name; });

TEST(PeMachineName, NamesTheTwoKindsAndShowsOthersInHex)
{
    EXPECT_EQ(pe::machine_name(0x014C), "x86");
    EXPECT_EQ(pe::machine_name(0x8664), "x64");
    EXPECT_EQ(pe::machine_name(0xAA64), "arm64");
    EXPECT_EQ(pe::machine_name(0x01C4), "0x01C4");
}

}  // namespace
