// A reader of the headers, the export directory and the import directory of a
// PE file (PE32 and PE32+), either as a file's bytes or as an image mapped by
// the loader.  Every read is checked against the bytes there are, so a
// truncated or damaged file gives an error, never a read past the end.
// Shared by the host tool and the tests; plain C++, so that it also builds
// natively under the sanitizers.
#ifndef TERVIK_PE_IMAGE_H
#define TERVIK_PE_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pe {

constexpr std::uint16_t kMachineI386 = 0x014C;
constexpr std::uint16_t kMachineAmd64 = 0x8664;
constexpr std::uint16_t kMachineArm64 = 0xAA64;

// "x86", "x64", "arm64", or the number in hexadecimal.
std::string machine_name(std::uint16_t machine);

// Indexes into the data directory.
constexpr unsigned kExportDirectory = 0;
constexpr unsigned kImportDirectory = 1;
constexpr unsigned kResourceDirectory = 2;
constexpr unsigned kRelocationDirectory = 5;
constexpr unsigned kTlsDirectory = 9;

// File header characteristics.
constexpr std::uint16_t kFileDll = 0x2000;

// How the bytes lie: as in the file (sections at their file offsets), or as
// mapped by the loader (sections at their relative virtual addresses).
enum class Layout { File,
                    Mapped };

struct Directory {
    std::uint32_t rva = 0;
    std::uint32_t size = 0;
};

struct Version {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
};

struct Export {
    std::string name;
    std::uint32_t ordinal = 0;  // with the ordinal base added
    std::uint32_t rva = 0;      // the function (or a forwarder string)
};

struct ExportTable {
    std::string module_name;
    std::uint32_t base = 0;
    std::uint32_t function_count = 0;
    std::uint32_t name_count = 0;
    std::vector<Export> named;  // one per name, in the order of the name table
};

struct ImportedFunction {
    std::string name;            // empty when imported by ordinal
    std::uint16_t ordinal = 0;   // when imported by ordinal
    std::uint32_t slot_rva = 0;  // its entry in the import address table
};

struct ImportedModule {
    std::string name;
    std::vector<ImportedFunction> functions;
};

class Image {
public:
    // `data` must outlive the Image; it is not copied.
    Image(const unsigned char* data, std::size_t size, Layout layout);

    // A module the loader has mapped: its size is taken from its own headers.
    static Image loaded(const void* base);

    // False when the headers cannot be read; error() says why.
    bool valid() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    std::uint16_t machine() const { return machine_; }
    bool pe32_plus() const { return pe32_plus_; }
    std::uint16_t characteristics() const { return characteristics_; }
    std::uint64_t image_base() const { return image_base_; }
    std::uint32_t entry_point() const { return u32(optional_ + 16); }
    std::uint32_t size_of_image() const { return u32(optional_ + 56); }
    Version os_version() const { return {u16(optional_ + 40), u16(optional_ + 42)}; }
    Version subsystem_version() const { return {u16(optional_ + 48), u16(optional_ + 50)}; }
    std::uint16_t subsystem() const { return u16(optional_ + 68); }
    std::uint16_t dll_characteristics() const { return u16(optional_ + 70); }
    // A zero entry when the image has fewer directories.
    Directory directory(unsigned index) const;
    // The size the file needs: the end of its headers or of the last
    // section's bytes in the file, whichever is later.
    std::uint64_t file_end() const;

    // False with `error` set when there is no export directory or it is damaged.
    bool exports(ExportTable& table, std::string& error) const;
    // False with `error` set when the import directory is damaged; an image
    // without one has no imports.
    bool imports(std::vector<ImportedModule>& modules, std::string& error) const;

private:
    // The bytes [rva, rva + n) of the image, or null when they are not all there.
    const unsigned char* at(std::uint32_t rva, std::size_t n) const;
    bool string_at(std::uint32_t rva, std::string& text) const;
    bool read_headers();
    bool header_fits(std::size_t offset, std::size_t n) const { return offset <= size_ && n <= size_ - offset; }
    std::uint16_t u16(std::size_t offset) const;
    std::uint32_t u32(std::size_t offset) const;
    std::uint64_t u64(std::size_t offset) const;

    const unsigned char* data_;
    std::size_t size_;
    Layout layout_;
    std::string error_;
    std::uint16_t machine_ = 0;
    std::uint16_t characteristics_ = 0;
    bool pe32_plus_ = false;
    std::uint64_t image_base_ = 0;
    std::size_t optional_ = 0;     // offset of the optional header
    std::size_t directories_ = 0;  // offset of the data directory
    std::uint32_t directory_count_ = 0;
    std::size_t sections_ = 0;  // offset of the section table
    std::uint16_t section_count_ = 0;
    std::uint32_t size_of_headers_ = 0;
};

}  // namespace pe

#endif
