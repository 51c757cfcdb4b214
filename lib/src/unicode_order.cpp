// The sort key and the comparison of UTF-8 text: the text is taken into the
// host's bytes by the crossing's policy, then keyed or compared as those
// bytes are.  A short text is converted on the stack; a longer one takes
// heap storage, and when none can be had the answer is 0, which neither
// function gives otherwise.
#include <stdlib.h>

#include "tervik.h"
#include "unicode_text.h"

using tervik_lib::bytes_of;
using tervik_lib::text_length;

namespace {

// A UTF-8 text as host bytes, zero-terminated: one byte a character, so
// never longer than the text.
class HostText {
public:
    HostText(const char* text, size_t length)
    {
        if (length >= sizeof small_) bytes_ = static_cast<char*>(malloc(length + 1));
        if (bytes_ == nullptr) return;
        size_ = langfunc::Utf8ToHost(bytes_of(text), length, reinterpret_cast<uint8_t*>(bytes_), length).size;
        bytes_[size_] = '\0';
    }
    ~HostText()
    {
        if (bytes_ != small_) free(bytes_);
    }
    HostText(const HostText&) = delete;
    HostText& operator=(const HostText&) = delete;

    bool converted() const { return bytes_ != nullptr; }
    const char* bytes() const { return bytes_; }
    size_t size() const { return size_; }

private:
    char small_[512];
    char* bytes_ = small_;
    size_t size_ = 0;
};

}  // namespace

size_t tervik_utf8_sort_key(unsigned long flags, const char* text, size_t length, unsigned char* key, size_t capacity)
{
    const HostText host(text, text_length(text, length));
    if (!host.converted()) return 0;
    return tervik_sort_key(flags, host.bytes(), host.size(), key, capacity);
}

int tervik_utf8_compare(unsigned long flags, const char* text1, size_t length1, const char* text2, size_t length2)
{
    const HostText host1(text1, text_length(text1, length1));
    const HostText host2(text2, text_length(text2, length2));
    if (!host1.converted() || !host2.converted()) return 0;
    // As zero-terminated strings, whatever the lengths: the order of the
    // keys, a total order, which counted comparisons in word sort are not.
    return tervik_compare_string(flags, host1.bytes(), TERVIK_TERMINATED, host2.bytes(), TERVIK_TERMINATED);
}
