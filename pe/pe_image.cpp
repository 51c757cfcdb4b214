#include "pe_image.h"

#include <cstdio>

namespace pe {

namespace {

constexpr std::uint16_t kMagicPe32 = 0x10B;
constexpr std::uint16_t kMagicPe32Plus = 0x20B;
constexpr std::size_t kFileHeaderSize = 20;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kExportDirectorySize = 40;
constexpr std::size_t kImportDescriptorSize = 20;
// Counts the closing zero, so the longest name accepted has 4095 characters.
constexpr std::size_t kLongestName = 4096;
// Bounds on the tables a damaged file may claim, so that it cannot make the
// reader allocate or loop without end.
constexpr std::uint32_t kMostEntries = 0x10000;
// The zero descriptor must come before this index, so at most 4095 modules are read.
constexpr std::uint32_t kMostImportedModules = 4096;

std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t le32(const unsigned char* p)
{
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint64_t le64(const unsigned char* p) { return le32(p) | static_cast<std::uint64_t>(le32(p + 4)) << 32; }

}  // namespace

std::string machine_name(std::uint16_t machine)
{
    if (machine == kMachineI386) return "x86";
    if (machine == kMachineAmd64) return "x64";
    if (machine == kMachineArm64) return "arm64";
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", machine);
    return text;
}

Image::Image(const unsigned char* data, std::size_t size, Layout layout) : data_(data), size_(size), layout_(layout)
{
    // valid() goes by error_ being empty, so a failure must leave some text there.
    if (!read_headers() && error_.empty()) error_ = "damaged headers";
}

Image Image::loaded(const void* base)
{
    auto* bytes = static_cast<const unsigned char*>(base);
    // The loader has checked the headers; read just enough to find the size.
    const std::uint32_t nt = le32(bytes + 0x3C);
    // The image size is 56 bytes into the optional header in both PE32 and PE32+, so the magic
    // need not be known yet.
    return Image(bytes, le32(bytes + nt + 4 + kFileHeaderSize + 56), Layout::Mapped);
}

std::uint16_t Image::u16(std::size_t offset) const { return header_fits(offset, 2) ? le16(data_ + offset) : 0; }
std::uint32_t Image::u32(std::size_t offset) const { return header_fits(offset, 4) ? le32(data_ + offset) : 0; }
std::uint64_t Image::u64(std::size_t offset) const { return header_fits(offset, 8) ? le64(data_ + offset) : 0; }

bool Image::read_headers()
{
    if (!header_fits(0, 0x40) || data_[0] != 'M' || data_[1] != 'Z') {
        error_ = "not a program or DLL (no MZ header)";
        return false;
    }
    const std::size_t nt = le32(data_ + 0x3C);
    // The last 2 bytes are the optional header's magic, which is read before that header's own
    // size is checked.
    if (!header_fits(nt, 4 + kFileHeaderSize + 2)) {
        error_ = "truncated before the PE header";
        return false;
    }
    if (data_[nt] != 'P' || data_[nt + 1] != 'E' || data_[nt + 2] != 0 || data_[nt + 3] != 0) {
        error_ = "not a PE file (no PE signature)";
        return false;
    }
    const std::size_t file_header = nt + 4;
    machine_ = le16(data_ + file_header);
    section_count_ = le16(data_ + file_header + 2);
    const std::uint16_t optional_size = le16(data_ + file_header + 16);
    characteristics_ = le16(data_ + file_header + 18);
    optional_ = file_header + kFileHeaderSize;
    const std::uint16_t magic = le16(data_ + optional_);
    if (magic != kMagicPe32 && magic != kMagicPe32Plus) {
        error_ = "unknown optional header";
        return false;
    }
    pe32_plus_ = magic == kMagicPe32Plus;
    // PE32+ has wider address and size fields, which move the directory count from 92 to 108.
    const std::size_t count_offset = pe32_plus_ ? 108 : 92;
    if (optional_size < count_offset + 4 || !header_fits(optional_, optional_size)) {
        error_ = "truncated optional header";
        return false;
    }
    image_base_ = pe32_plus_ ? u64(optional_ + 24) : u32(optional_ + 28);
    size_of_headers_ = u32(optional_ + 60);
    directories_ = optional_ + count_offset + 4;
    directory_count_ = u32(optional_ + count_offset);
    const std::size_t room = (optional_size - count_offset - 4) / 8;
    // The count is cut to the entries the optional header has room for: a PE32 header of 224 bytes
    // gives (224 - 92 - 4) / 8 = 16.
    if (directory_count_ > room) directory_count_ = static_cast<std::uint32_t>(room);
    sections_ = optional_ + optional_size;
    // With the whole table checked here, at() and file_end() read section headers without further
    // checks.
    if (!header_fits(sections_, section_count_ * kSectionHeaderSize)) {
        error_ = "truncated section table";
        return false;
    }
    return true;
}

Directory Image::directory(unsigned index) const
{
    if (!valid() || index >= directory_count_) return {};
    return {u32(directories_ + index * 8), u32(directories_ + index * 8 + 4)};
}

std::uint64_t Image::file_end() const
{
    std::uint64_t end = size_of_headers_;
    for (std::uint16_t i = 0; valid() && i < section_count_; ++i) {
        const unsigned char* s = data_ + sections_ + i * kSectionHeaderSize;
        const std::uint64_t raw_size = le32(s + 16), raw_offset = le32(s + 20);
        // Both terms are 64 bits wide, so the sum cannot wrap. A section with no bytes in the file
        // does not count, whatever its offset says.
        if (raw_size > 0 && raw_offset + raw_size > end) end = raw_offset + raw_size;
    }
    return end;
}

const unsigned char* Image::at(std::uint32_t rva, std::size_t n) const
{
    if (!valid()) return nullptr;
    // In a mapped image the address is itself the offset; in a file this holds only for the
    // headers.
    if (layout_ == Layout::Mapped || rva < size_of_headers_)
        return header_fits(rva, n) ? data_ + rva : nullptr;
    for (std::uint16_t i = 0; i < section_count_; ++i) {
        const unsigned char* s = data_ + sections_ + i * kSectionHeaderSize;
        const std::uint32_t start = le32(s + 12), raw_size = le32(s + 16), raw_offset = le32(s + 20);
        if (rva < start || rva - start >= raw_size) continue;
        const std::uint64_t within = rva - start;
        // A range may not run on into bytes that follow the section. With start 0x1000, raw size
        // 0x200 and raw offset 0x400, address 0x1010 is at 0x410, but 4 bytes at 0x11FE are
        // refused, as 0x1FE + 4 exceeds 0x200.
        if (within + n > raw_size) return nullptr;
        return header_fits(raw_offset + within, n) ? data_ + raw_offset + within : nullptr;
    }
    return nullptr;
}

bool Image::string_at(std::uint32_t rva, std::string& text) const
{
    text.clear();
    for (std::size_t i = 0; i < kLongestName; ++i) {
        // The length is not known ahead, so each byte is looked up and checked by itself.
        const unsigned char* c = at(static_cast<std::uint32_t>(rva + i), 1);
        if (!c) return false;
        if (*c == 0) return true;
        text += static_cast<char>(*c);
    }
    return false;
}

bool Image::exports(ExportTable& table, std::string& error) const
{
    table = {};
    const Directory entry = directory(kExportDirectory);
    if (entry.rva == 0) {
        error = "no export table";
        return false;
    }
    const unsigned char* dir = at(entry.rva, kExportDirectorySize);
    if (!dir || !string_at(le32(dir + 12), table.module_name)) {
        error = "damaged export table";
        return false;
    }
    table.base = le32(dir + 16);
    table.function_count = le32(dir + 20);
    table.name_count = le32(dir + 24);
    const std::uint32_t functions = le32(dir + 28), names = le32(dir + 32), ordinals = le32(dir + 36);
    if (table.function_count > kMostEntries || table.name_count > kMostEntries) {
        error = "damaged export table (too many entries)";
        return false;
    }
    for (std::uint32_t i = 0; i < table.name_count; ++i) {
        const unsigned char* name = at(names + i * 4, 4);
        const unsigned char* index = at(ordinals + i * 2, 2);
        Export e;
        // The index is checked against the function count before it is used to reach the address
        // table.
        if (!name || !index || le16(index) >= table.function_count || !string_at(le32(name), e.name)) {
            error = "damaged export table (name " + std::to_string(i) + ")";
            return false;
        }
        const unsigned char* function = at(functions + le16(index) * 4u, 4);
        if (!function) {
            error = "damaged export table (address of " + e.name + ")";
            return false;
        }
        // The stored index leaves out the base: with base 1, index 4 is ordinal 5, and its address
        // is 16 bytes into the function table.
        e.ordinal = table.base + le16(index);
        e.rva = le32(function);
        table.named.push_back(e);
    }
    return true;
}

bool Image::imports(std::vector<ImportedModule>& modules, std::string& error) const
{
    modules.clear();
    const Directory entry = directory(kImportDirectory);
    if (entry.rva == 0) return true;
    const std::size_t slot = pe32_plus_ ? 8 : 4;
    for (std::uint32_t d = 0;; ++d) {
        const unsigned char* desc = at(entry.rva + d * kImportDescriptorSize, kImportDescriptorSize);
        if (!desc || d == kMostImportedModules) {
            error = "damaged import table";
            return false;
        }
        if (le32(desc + 12) == 0) return true;
        ImportedModule m;
        const std::uint32_t first = le32(desc + 16), original = le32(desc);
        // The loader overwrites the first table with addresses, so in a mapped image the names
        // survive only in the original one. Some files have no original table, and then the first
        // serves.
        const std::uint32_t lookup = original != 0 ? original : first;
        if (!string_at(le32(desc + 12), m.name)) {
            error = "damaged import table (module " + std::to_string(d) + ")";
            return false;
        }
        for (std::uint32_t i = 0;; ++i) {
            const unsigned char* thunk = at(static_cast<std::uint32_t>(lookup + i * slot), slot);
            if (!thunk || i == kMostEntries) {
                error = "damaged import table (" + m.name + ")";
                return false;
            }
            const std::uint64_t value = slot == 8 ? le64(thunk) : le32(thunk);
            if (value == 0) break;
            ImportedFunction f;
            // Counted from the first table even when the lookup used the original, since the
            // loader puts the function's address there.
            f.slot_rva = static_cast<std::uint32_t>(first + i * slot);
            // The entry's top bit marks an ordinal: in PE32, 0x80000005 is ordinal 5. Otherwise
            // the entry is the address of a 2-byte hint with the name after it.
            const bool by_ordinal = (value >> (slot * 8 - 1)) != 0;
            if (by_ordinal) {
                f.ordinal = static_cast<std::uint16_t>(value);
            } else if (!string_at(static_cast<std::uint32_t>(value) + 2, f.name)) {
                error = "damaged import table (" + m.name + ")";
                return false;
            }
            m.functions.push_back(f);
        }
        // Added only once its functions are all read, so after a failure the list holds complete
        // modules only.
        modules.push_back(m);
    }
}

}  // namespace pe
