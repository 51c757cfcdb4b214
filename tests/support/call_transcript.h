// The same random calls of every export, on any implementation of them, and
// a transcript of each call: its arguments, its result and every byte of the
// memory it may write (the whole buffer, with a margin around what it was
// given).  tervik.dll under Wine writes one (tests/win/call_transcript.cpp),
// libtervik another through the exports' conventions (tests/lib), and the
// two must be the same bytes.
//
// `Api` has the eighteen exports as functions of the same names over the
// portable types below; each side adapts its own.  Every choice comes from
// one generator of fixed arithmetic, so both sides make the same calls.
#ifndef TERVIK_CALL_TRANSCRIPT_H
#define TERVIK_CALL_TRANSCRIPT_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace call_transcript {

using Unit = std::uint16_t;

// splitmix64: the same numbers on every compiler and bitness.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }
    bool one_in(std::uint32_t n) { return below(n) == 0; }

private:
    std::uint64_t state_;
};

// Lengths that reach past every block size and alignment, mostly short.
inline std::uint32_t text_length(Random& r)
{
    switch (r.below(4)) {
    case 0: return r.below(8);
    case 1: return r.below(70);
    case 2: return r.below(300);
    default: return r.below(1200);
    }
}

// Bytes of a text: any byte, or those that make the comparison and the
// tables work hardest (word sort's signs, case partners, controls, zero).
inline std::uint8_t text_byte(Random& r, unsigned mix)
{
    static const std::uint8_t kSubtle[] = {'a', 'A', 'b', 'B', '\'', '-', 0xAD, 0x96, 0x97, ' ',
                                           0x01, 0x1F, 0xE0, 0xC0, 0xB8, 0xA8, 0x81, 0x83, 0xA3, 0xBC};
    if (mix == 0 || r.one_in(4)) return static_cast<std::uint8_t>(r.below(256));
    const std::uint8_t c = kSubtle[r.below(sizeof kSubtle)];
    return mix == 2 && c == 0 ? 'z' : c;
}

// A code unit: a unit that has a byte, a zero, or any unit.
inline Unit text_unit(Random& r, const Unit* mapped)
{
    switch (r.below(8)) {
    case 0: return static_cast<Unit>(r.next());
    case 1: return static_cast<Unit>(0xD800 + r.below(0x800));  // surrogates
    case 2: return 0;
    default: return mapped[r.below(256)];
    }
}

// A count as the exports take it: -1, another negative, 0, the text's
// length, less, or more (the text then ends at its zero within the count).
inline int count_for(Random& r, std::uint32_t length)
{
    switch (r.below(8)) {
    case 0: return -1 - static_cast<int>(r.below(3)) * 1000;
    case 1: return 0;
    case 2: return static_cast<int>(r.below(length + 1));
    case 3: return static_cast<int>(length + 1);
    default: return r.one_in(3) ? -1 : static_cast<int>(length);
    }
}

// A capacity: 0, negative, or around the count.
inline int capacity_for(Random& r, std::uint32_t length)
{
    switch (r.below(6)) {
    case 0: return 0;
    case 1: return -1 - static_cast<int>(r.below(5));
    case 2: return static_cast<int>(r.below(length + 2));
    default: return static_cast<int>(length + r.below(3));
    }
}

constexpr std::uint8_t kFill = 0xA5;   // what the buffers hold before a call
constexpr std::uint32_t kMargin = 40;  // bytes before and after what a call is given

// A call's memory: a buffer of `size` bytes at an offset of 0..63 into room
// with a margin on both sides, filled with kFill.
class Area {
public:
    Area(Random& r, std::size_t size) : offset_(kMargin + r.below(64)), bytes_(offset_ + size + kMargin, kFill) {}
    char* data() { return reinterpret_cast<char*>(&bytes_[offset_]); }
    Unit* units() { return reinterpret_cast<Unit*>(&bytes_[offset_ & ~std::size_t{1}]); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::size_t offset_;
    std::vector<std::uint8_t> bytes_;
};

// A transcript: per call a line with the call and its result, then the
// bytes of each area it was given, each as its length and the raw bytes.
class Transcript {
public:
    void call(const char* name, const std::string& arguments, std::uint64_t result)
    {
        char line[64];
        std::snprintf(line, sizeof line, " = %llx\n", static_cast<unsigned long long>(result));
        text_ += name;
        text_ += '(' + arguments + ')' + line;
    }
    void area(const Area& a)
    {
        text_ += std::to_string(a.bytes().size()) + ':';
        text_.append(reinterpret_cast<const char*>(a.bytes().data()), a.bytes().size());
        text_ += '\n';
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

inline std::string arguments(std::initializer_list<long long> values)
{
    std::string s;
    for (long long v : values) s += (s.empty() ? "" : ", ") + std::to_string(v);
    return s;
}

// Fills `length` bytes of a text at `at` and, for a terminated text, a zero
// after them.
inline void fill_text(Random& r, char* at, std::uint32_t length, unsigned mix)
{
    for (std::uint32_t i = 0; i < length; ++i) at[i] = static_cast<char>(text_byte(r, mix));
    at[length] = 0;
}

template <class Api>
void case_call(Api& api, Random& r, Transcript& out)
{
    const bool upper = r.one_in(2);
    const char* name = upper ? "CharUpperA" : "CharLowerA";
    if (r.one_in(3)) {  // the character form
        const std::uintptr_t c = r.below(0x100);
        char* const mapped = upper ? api.CharUpperA(reinterpret_cast<char*>(c)) : api.CharLowerA(reinterpret_cast<char*>(c));
        out.call(name, arguments({static_cast<long long>(c)}), reinterpret_cast<std::uintptr_t>(mapped));
        return;
    }
    const std::uint32_t length = text_length(r);
    Area a(r, length + 1);
    fill_text(r, a.data(), length, 0);
    if (r.one_in(2)) {
        char* const result = upper ? api.CharUpperA(a.data()) : api.CharLowerA(a.data());
        out.call(name, arguments({length}), result == a.data());
    } else {
        const std::uint32_t n = r.one_in(6) ? static_cast<std::uint32_t>(count_for(r, length)) : length;
        const std::uint32_t result = upper ? api.CharUpperBuffA(a.data(), n) : api.CharLowerBuffA(a.data(), n);
        out.call(upper ? "CharUpperBuffA" : "CharLowerBuffA", arguments({n}), result);
    }
    out.area(a);
}

template <class Api>
void class_call(Api& api, Random& r, Transcript& out)
{
    const std::uint32_t c = r.one_in(2) ? r.below(0x100) : static_cast<std::uint32_t>(r.next());
    const char ch = static_cast<char>(c);
    out.call("IsCharAlphaA", arguments({c}), static_cast<std::uint32_t>(api.IsCharAlphaA(ch)));
    out.call("IsCharUpperA", arguments({c}), static_cast<std::uint32_t>(api.IsCharUpperA(ch)));
    out.call("IsCharLowerA", arguments({c}), static_cast<std::uint32_t>(api.IsCharLowerA(ch)));
}

// `form` -1 draws the export; 0..3 (bit 0 to OEM, bit 1 the string form)
// names one and translates into a target apart, the whole length.
template <class Api>
void oem_call(Api& api, Random& r, Transcript& out, std::uint32_t length, int form = -1)
{
    const bool apart = form >= 0;
    const bool to_oem = apart ? (form & 1) != 0 : r.one_in(2);
    const bool string_form = apart ? (form & 2) != 0 : r.one_in(2);
    const bool in_place = !apart && r.one_in(4);
    Area source(r, length + 1), target(r, length + 1);
    fill_text(r, source.data(), length, string_form ? 2 : 0);
    char* const dst = in_place ? source.data() : target.data();
    std::int32_t result;
    std::uint32_t n = length;
    if (string_form) {
        result = to_oem ? api.CharToOemA(source.data(), dst) : api.OemToCharA(source.data(), dst);
    } else {
        if (!apart && r.one_in(6)) n = static_cast<std::uint32_t>(count_for(r, length));
        result = to_oem ? api.CharToOemBuffA(source.data(), dst, n) : api.OemToCharBuffA(source.data(), dst, n);
    }
    const char* name = string_form ? (to_oem ? "CharToOemA" : "OemToCharA") : (to_oem ? "CharToOemBuffA" : "OemToCharBuffA");
    out.call(name, arguments({length, n, in_place}), static_cast<std::uint32_t>(result));
    out.area(source);
    out.area(target);
}

template <class Api>
void compare_call(Api& api, Random& r, Transcript& out)
{
    // The second text is mostly the first with a few changes, so that the
    // comparison runs far before it decides.
    const std::uint32_t length = text_length(r);
    Area a(r, length + 1);
    fill_text(r, a.data(), length, 1);
    std::string second(a.data(), length);
    for (std::uint32_t changes = r.below(3); changes > 0 && !second.empty(); --changes) {
        const std::uint32_t at = r.below(static_cast<std::uint32_t>(second.size()));
        switch (r.below(4)) {
        case 0: second.erase(at, 1); break;
        case 1: second.insert(at, 1, static_cast<char>(text_byte(r, 1))); break;
        case 2: second.resize(at); break;
        default: second[at] = static_cast<char>(text_byte(r, 1));
        }
    }
    Area b(r, second.size() + 1);
    std::memcpy(b.data(), second.c_str(), second.size() + 1);
    const int count1 = count_for(r, length), count2 = count_for(r, static_cast<std::uint32_t>(second.size()));
    const std::uint32_t flags = static_cast<std::uint32_t>(r.below(4) == 0 ? r.next() : (r.below(2) | r.below(2) << 12));
    const std::uint32_t locale = r.one_in(2) ? 0x0427 : static_cast<std::uint32_t>(r.next());
    const int result = api.CompareStringA(locale, flags, a.data(), count1, b.data(), count2);
    out.call("CompareStringA", arguments({locale, flags, length, count1, static_cast<long long>(second.size()), count2}),
             static_cast<std::uint32_t>(result));
}

template <class Api>
void locale_call(Api& api, Random& r, Transcript& out)
{
    static const std::uint32_t kLocales[] = {0x0427, 0x0827, 0x0027, 0x00010427, 0x0400, 0x0800, 0, 0x0409};
    const std::uint32_t locale = r.one_in(8) ? static_cast<std::uint32_t>(r.next()) : kLocales[r.below(8)];
    std::uint32_t type = r.one_in(2) ? r.below(0x60) : 0x1000 + r.below(0x18);
    if (r.one_in(6)) type |= r.one_in(2) ? 0x80000000u : 0x40000000u << r.below(2);
    if (r.one_in(10)) type = static_cast<std::uint32_t>(r.next());
    const int capacity = r.one_in(4) ? capacity_for(r, 12) : static_cast<int>(r.below(80));
    Area data(r, capacity > 0 ? static_cast<std::size_t>(capacity) : 0);
    const int result = api.GetLocaleInfoA(locale, type, data.data(), capacity);
    out.call("GetLocaleInfoA", arguments({locale, type, capacity}), static_cast<std::uint32_t>(result));
    out.area(data);
}

template <class Api>
void widen_call(Api& api, Random& r, Transcript& out, std::uint32_t length, bool whole = false)
{
    static const std::uint32_t kPages[] = {0, 1257, 0, 1257, 1, 3, 775, 65001};
    const std::uint32_t page = r.one_in(16) ? static_cast<std::uint32_t>(r.next()) : kPages[r.below(8)];
    Area source(r, length + 1);
    fill_text(r, source.data(), length, whole ? 2 : r.below(3));
    const int count = whole ? static_cast<int>(length) : count_for(r, length);
    const int capacity = whole ? static_cast<int>(length) : capacity_for(r, length + 1);
    Area target(r, 2 * (capacity > 0 ? static_cast<std::size_t>(capacity) : 0) + 2);
    const std::uint32_t flags = r.one_in(4) ? static_cast<std::uint32_t>(r.next()) : 0;
    const int result = api.MultiByteToWideChar(page, flags, source.data(), count, target.units(), capacity);
    out.call("MultiByteToWideChar", arguments({page, flags, length, count, capacity}), static_cast<std::uint32_t>(result));
    out.area(target);
}

template <class Api>
void narrow_call(Api& api, Random& r, Transcript& out, std::uint32_t length, const Unit* mapped, bool whole = false)
{
    static const std::uint32_t kPages[] = {0, 1257, 0, 1257, 1, 3, 775, 65001};
    const std::uint32_t page = r.one_in(16) ? static_cast<std::uint32_t>(r.next()) : kPages[r.below(8)];
    Area source(r, 2 * length + 4);
    Unit* const units = source.units();
    const bool text_only = r.one_in(2);  // mostly units that have a byte, no zero
    for (std::uint32_t i = 0; i < length; ++i) {
        const Unit u = text_unit(r, mapped);
        units[i] = text_only && (u == 0 || r.one_in(2)) ? mapped[1 + r.below(255)] : u;
    }
    units[length] = 0;
    const int count = whole ? static_cast<int>(length) : count_for(r, length);
    const int capacity = whole ? static_cast<int>(length) : capacity_for(r, length + 1);
    Area target(r, capacity > 0 ? static_cast<std::size_t>(capacity) : 0);
    const char default_byte = static_cast<char>(r.below(256));
    const char* default_char = r.one_in(2) ? &default_byte : nullptr;
    std::int32_t used = 0x55555555;
    std::int32_t* used_default = r.one_in(4) ? nullptr : &used;
    const std::uint32_t flags = r.one_in(4) ? static_cast<std::uint32_t>(r.next()) : 0;
    const int result = api.WideCharToMultiByte(page, flags, units, count, target.data(), capacity, default_char, used_default);
    out.call("WideCharToMultiByte",
             arguments({page, flags, length, count, capacity, default_char ? static_cast<std::uint8_t>(default_byte) : -1,
                        used_default != nullptr, used}),
             static_cast<std::uint32_t>(result));
    out.area(target);
}

template <class Api>
void identity_calls(Api& api, Transcript& out)
{
    out.call("GetUserDefaultLangID", "", api.GetUserDefaultLangID() & 0xFFFFu);
    out.call("GetSystemDefaultLangID", "", api.GetSystemDefaultLangID() & 0xFFFFu);
    out.call("GetANSICharset", "", api.GetANSICharset());
}

// `calls` rounds of random calls from `seed`, then the long calls whose
// targets go past the caches (16 MiB and more of source and target).
template <class Api>
Transcript make(Api& api, std::uint64_t seed, long calls)
{
    Random r(seed);
    Transcript out;
    Unit mapped[256];
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        api.MultiByteToWideChar(1257, 0, &byte, 1, &mapped[b], 1);
    }
    identity_calls(api, out);
    for (long i = 0; i < calls; ++i) {
        switch (r.below(8)) {
        case 0: case_call(api, r, out); break;
        case 1: class_call(api, r, out); break;
        case 2: oem_call(api, r, out, text_length(r)); break;
        case 3:
        case 4: compare_call(api, r, out); break;
        case 5: locale_call(api, r, out); break;
        case 6: widen_call(api, r, out, text_length(r)); break;
        default: narrow_call(api, r, out, text_length(r), mapped);
        }
    }
    constexpr std::uint32_t kLong = 9u << 20;
    for (int form = 0; form < 4; ++form) oem_call(api, r, out, kLong, form);
    widen_call(api, r, out, kLong, true);
    narrow_call(api, r, out, kLong, mapped, true);
    return out;
}

}  // namespace call_transcript

#endif
