// tervik encode [--default CHAR] [-i FILE] [-o FILE]: UTF-8 text to
// Windows-1257 through WideCharToMultiByte, one bounded block at a time.
// Characters without a byte become the default byte; their number is
// reported and the exit status is 1.  Input that is not UTF-8 stops the run
// with the offset of the first bad byte, and a named output is not written.
#include <cstdio>
#include <string>
#include <vector>

#include "cli.h"
#include "langfunc.h"
#include "stream.h"

namespace {

constexpr UINT kCodePage = 1257;

struct Options {
    std::string input;
    std::string output;
    std::string default_char = "?";
};

bool parse(const std::vector<std::string>& args, Options& options, std::string& error)
{
    bool seen[3] = {};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const int which = a == "-i" ? 0 : a == "-o" ? 1 : a == "--default" ? 2 : -1;
        if (which < 0) {
            error = "unexpected argument '" + a + "'";
            return false;
        }
        if (seen[which] || i + 1 == args.size()) {
            error = seen[which] ? "'" + a + "' given twice" : "'" + a + "' needs a value";
            return false;
        }
        seen[which] = true;
        std::string* target[] = {&options.input, &options.output, &options.default_char};
        *target[which] = args[++i];
    }
    return true;
}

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

// The one byte that CHAR names: a single byte as it stands, or one UTF-8
// character that has a byte in the code page.
bool default_byte(const std::string& text, char& byte)
{
    if (text.size() == 1) {
        byte = text[0];
        return true;
    }
    unsigned code_point = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    if (text.empty() || decode_utf8(p, text.size(), code_point) != static_cast<int>(text.size()) ||
        code_point > 0xFFFF)
        return false;
    const WCHAR unit = static_cast<WCHAR>(code_point);
    BOOL used = 0;
    return WideCharToMultiByte(kCodePage, 0, &unit, 1, &byte, 1, nullptr, &used) == 1 && !used;
}

// Converts blocks of UTF-8, carrying a sequence cut by a block's end over to
// the next block, and counts the characters that had no byte.
class Encoder {
public:
    explicit Encoder(char default_char) : default_char_(default_char) {}

    // False with `error` set when the input is not UTF-8.
    bool convert(const char* data, std::size_t size, std::string& out, std::string& error)
    {
        pending_.append(data, size);
        units_.clear();
        const auto* p = reinterpret_cast<const unsigned char*>(pending_.data());
        std::size_t i = 0;
        while (i < pending_.size()) {
            unsigned code_point = 0;
            const int length = decode_utf8(p + i, pending_.size() - i, code_point);
            if (length == 0) break;
            if (length < 0) return bad(offset_ + i, error);
            append_utf16(units_, code_point);
            i += static_cast<std::size_t>(length);
        }
        offset_ += i;
        pending_.erase(0, i);
        encode(out);
        return true;
    }

    // False with `error` set when the input ended inside a sequence.
    bool finish(std::string& error) const { return pending_.empty() || bad(offset_, error); }

    long long missing() const { return missing_; }

private:
    static bool bad(unsigned long long offset, std::string& error)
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
        WideCharToMultiByte(kCodePage, 0, units_.data(), n, out.data(), n, &default_char_, &used);
        if (!used) return;
        // A unit had a byte exactly when its byte decodes back to it; a
        // surrogate pair is one character.
        std::vector<WCHAR> back(units_.size());
        MultiByteToWideChar(kCodePage, 0, out.data(), n, back.data(), n);
        for (int i = 0; i < n; ++i) {
            const bool second_half = units_[i] >= 0xDC00 && units_[i] <= 0xDFFF && i > 0 && units_[i - 1] >= 0xD800 &&
                                     units_[i - 1] <= 0xDBFF;
            if (back[i] != units_[i] && !second_half) ++missing_;
        }
    }

    char default_char_;
    std::string pending_;
    std::vector<WCHAR> units_;
    unsigned long long offset_ = 0;
    long long missing_ = 0;
};

}  // namespace

int run_encode(const std::vector<std::string>& args)
{
    Options options;
    std::string error;
    if (!parse(args, options, error)) return cli::fail(cli::kUsage, "encode: " + error);
    char substitute = '?';
    if (!default_byte(options.default_char, substitute))
        return cli::fail(cli::kUsage, "encode: --default needs one character that Windows-1257 has");
    cli::Input input;
    cli::Output output;
    if (!input.open(options.input, error) || !output.open(options.output, error))
        return cli::fail(cli::kFailure, "encode: " + error);
    cli::Progress progress("encode", input.size());
    Encoder encoder(substitute);
    std::vector<char> block(cli::kBlockSize);
    std::string bytes;
    std::size_t got = 0;
    while (true) {
        if (!input.read(block.data(), block.size(), got))
            return cli::fail(cli::kFailure, "encode: cannot read " + input.name());
        if (got == 0) break;
        if (!encoder.convert(block.data(), got, bytes, error)) return cli::fail(cli::kFailure, "encode: " + error);
        if (!output.write(bytes)) return cli::fail(cli::kFailure, "encode: cannot write " + output.name());
        progress.advance(static_cast<long long>(got));
    }
    if (!encoder.finish(error)) return cli::fail(cli::kFailure, "encode: " + error);
    if (!output.commit(error)) return cli::fail(cli::kFailure, "encode: " + error);
    if (encoder.missing() > 0)
        return cli::fail(cli::kFailure, "encode: " + std::to_string(encoder.missing()) +
                                            " characters had no byte in Windows-1257 and became the default byte");
    return cli::kOk;
}
