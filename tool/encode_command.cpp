// tervik encode [FILE] [-o FILE] [--default CHAR]: UTF-8 text to
// Windows-1257 by libtervik's strict crossing (compiled into the tool), as a
// transform of the filter pipeline.  A leading byte order mark is dropped.
// Characters without a byte become the default byte each; their number is
// reported and the exit status is 1.  Input that is not UTF-8 stops the run
// with the offset of the first bad byte: a stream gets everything before
// that byte, and a named output is not written.
#include <string>

#include "../src/codepage/utf8_sequence.h"
#include "command.h"
#include "filter.h"
#include "module.h"
#include "tervik.h"
#include "text.h"

namespace tool {

namespace {

constexpr UINT kCodePage = TERVIK_CODE_PAGE;
const std::string kByteOrderMark = "\xEF\xBB\xBF";

// The bytes of the UTF-8 sequence that `lead` begins, 0 for a byte that
// begins none, from the crossing's own table.  The strict crossing's
// offender is a whole character without a byte when it is that long, else a
// part of an ill-formed sequence.
std::size_t sequence_length(unsigned char lead) { return langfunc::kUtf8Leads[lead].length; }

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

// Converts blocks of UTF-8 through libtervik's strict crossing, carrying a
// sequence cut by a block's end over to the next block, and counts the
// characters that had no byte.
class Encoder : public Transform {
public:
    explicit Encoder(char default_char) : default_char_(default_char) {}

    bool apply(const char* data, std::size_t size, std::string& out, std::string& error) override
    {
        pending_.append(data, size);
        out.clear();
        if (!bom_checked_ && !skip_byte_order_mark()) return true;
        std::size_t done = 0;
        const bool good = encode(out, done);
        offset_ += done;
        pending_.erase(0, done);
        return good || bad(offset_, error);  // what comes before a bad byte is still passed on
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

    // Appends the bytes of pending_ from `done` on, up to a cut sequence at
    // its end (left pending) or an ill-formed one (false).  Each character
    // without a byte becomes the default byte.
    bool encode(std::string& out, std::size_t& done)
    {
        for (;;) {
            const char* text = pending_.data() + done;
            const std::size_t left = pending_.size() - done;
            tervik_utf8_error offender{};
            const std::size_t size = tervik_utf8_to_host_strict(text, left, nullptr, 0, &offender);
            const std::size_t before = size == TERVIK_INVALID ? offender.offset : left;
            append_host_bytes(out, text, before);
            done += before;
            if (size != TERVIK_INVALID) return true;
            const std::size_t whole = sequence_length(static_cast<unsigned char>(text[before]));
            if (whole == offender.length) {
                out += default_char_;
                ++missing_;
                done += offender.length;
                continue;
            }
            // A part of a sequence at the end may be completed by the next block.
            return whole != 0 && before + offender.length == left;
        }
    }

    // The host bytes of `length` bytes of UTF-8 that have them all.
    static void append_host_bytes(std::string& out, const char* text, std::size_t length)
    {
        const std::size_t start = out.size();
        out.resize(start + TERVIK_HOST_SIZE(length) + 1);
        const std::size_t size = tervik_utf8_to_host(text, length, out.data() + start, out.size() - start);
        out.resize(start + size);
    }

    char default_char_;
    bool bom_checked_ = false;
    std::string pending_;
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
    return fail(kFailure, "encode: " + std::to_string(n) + (n == 1 ? " character" : " characters") +
                              " had no byte in Windows-1257 and became the default byte");
}

}  // namespace tool
