// tervik encode [FILE] [-o FILE] [--default CHAR]: UTF-8 text to
// Windows-1257 through the module's WideCharToMultiByte, as a transform of
// the filter pipeline.  A leading byte order mark is dropped.  UTF-16 code
// units without a byte become the default byte each; their number is
// reported and the exit status is 1.  Input that is not UTF-8 stops the run
// with the offset of the first bad byte: a stream gets everything before
// that byte, and a named output is not written.
#include <string>
#include <vector>

#include "command.h"
#include "filter.h"
#include "module.h"
#include "text.h"

namespace tool {

namespace {

constexpr UINT kCodePage = 1257;
const std::string kByteOrderMark = "\xEF\xBB\xBF";

// The length of the UTF-8 sequence at `p` with its code point, 0 when the
// `available` bytes end inside a sequence that is valid so far, -1 when it is
// not UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
int decode_utf8(const unsigned char* p, std::size_t available, unsigned& code_point)
{
    const unsigned lead = p[0];
    if (lead < 0x80) {
        code_point = lead;
        return 1;
    }
    int length = 0;
    unsigned low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code_point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code_point = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code_point = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return -1;
    }
    for (int i = 1; i < length; ++i) {
        if (static_cast<std::size_t>(i) >= available) return 0;
        const unsigned c = p[i];
        if (i == 1 ? (c < low || c > high) : (c & 0xC0) != 0x80) return -1;
        code_point = code_point << 6 | (c & 0x3F);
    }
    return length;
}

void append_utf16(std::vector<WCHAR>& units, unsigned code_point)
{
    if (code_point < 0x10000) {
        units.push_back(static_cast<WCHAR>(code_point));
        return;
    }
    code_point -= 0x10000;
    units.push_back(static_cast<WCHAR>(0xD800 | (code_point >> 10)));
    units.push_back(static_cast<WCHAR>(0xDC00 | (code_point & 0x3FF)));
}

// The byte of CHAR, a single character that Windows-1257 has, as the module
// maps it; false with `error` set otherwise.
bool default_byte(const std::string& text, char& byte, std::string& error)
{
    const std::wstring units = utf16(text);
    if (units.size() != 1 || (units[0] >= 0xD800 && units[0] <= 0xDFFF)) {
        error = "--default needs one character, not '" + text + "'";
        return false;
    }
    BOOL used = 0;
    if (dll().WideCharToMultiByte(kCodePage, 0, units.data(), 1, &byte, 1, nullptr, &used) != 1 || used) {
        error = "--default '" + text + "' has no byte in Windows-1257";
        return false;
    }
    return true;
}

// Converts blocks of UTF-8, carrying a sequence cut by a block's end over to
// the next block, and counts the UTF-16 code units that had no byte.
class Encoder : public Transform {
public:
    explicit Encoder(char default_char) : default_char_(default_char) {}

    bool apply(const char* data, std::size_t size, std::string& out, std::string& error) override
    {
        pending_.append(data, size);
        out.clear();
        if (!bom_checked_ && !skip_byte_order_mark()) return true;
        units_.clear();
        const auto* p = reinterpret_cast<const unsigned char*>(pending_.data());
        std::size_t i = 0;
        bool good = true;
        while (i < pending_.size() && good) {
            unsigned code_point = 0;
            const int length = decode_utf8(p + i, pending_.size() - i, code_point);
            if (length == 0) break;
            good = length > 0;
            if (good) append_utf16(units_, code_point);
            if (good) i += static_cast<std::size_t>(length);
        }
        offset_ += i;
        pending_.erase(0, i);
        encode(out);  // what comes before a bad byte is still passed on
        return good || bad(offset_, error);
    }

    bool finish(std::string& error) override { return pending_.empty() || bad(offset_, error); }

    long long missing() const { return missing_; }

private:
    // False while the input so far could still be the start of a byte order mark.
    bool skip_byte_order_mark()
    {
        if (pending_.size() < kByteOrderMark.size() && kByteOrderMark.compare(0, pending_.size(), pending_) == 0)
            return false;
        if (pending_.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0) {
            pending_.erase(0, kByteOrderMark.size());
            offset_ = kByteOrderMark.size();
        }
        bom_checked_ = true;
        return true;
    }

    bool bad(unsigned long long offset, std::string& error) const
    {
        error = "input is not UTF-8: bad or cut sequence at byte offset " + std::to_string(offset);
        return false;
    }

    void encode(std::string& out)
    {
        const int n = static_cast<int>(units_.size());
        out.assign(units_.size(), '\0');
        if (n == 0) return;
        BOOL used = 0;
        dll().WideCharToMultiByte(kCodePage, 0, units_.data(), n, out.data(), n, &default_char_, &used);
        if (!used) return;
        // A unit had a byte exactly when its byte decodes back to it.
        std::vector<WCHAR> back(units_.size());
        dll().MultiByteToWideChar(kCodePage, 0, out.data(), n, back.data(), n);
        for (int i = 0; i < n; ++i)
            if (back[i] != units_[i]) ++missing_;
    }

    char default_char_;
    bool bom_checked_ = false;
    std::string pending_;
    std::vector<WCHAR> units_;
    unsigned long long offset_ = 0;
    long long missing_ = 0;
};

}  // namespace

int encode_command(const Arguments& args)
{
    char substitute = '?';
    std::string error;
    if (args.has("default") && !default_byte(args.value("default"), substitute, error))
        return fail(kUsage, "encode: " + error);
    Encoder encoder(substitute);
    const int status = run_filter("encode", args, encoder);
    if (status != kOk || encoder.missing() == 0) return status;
    const long long n = encoder.missing();
    return fail(kFailure, "encode: " + std::to_string(n) + (n == 1 ? " UTF-16 code unit" : " UTF-16 code units") +
                              " had no byte in Windows-1257 and became the default byte");
}

}  // namespace tool
