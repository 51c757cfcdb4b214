#include "sort_lines.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "threads.h"

namespace tool {

namespace {

constexpr std::size_t kInsertionRun = 16;      // lines sorted by insertion before the merges begin
constexpr std::size_t kLeastPerThread = 4096;  // fewer lines a thread are not worth its start

struct Less {
    const LineOrder& order;
    bool operator()(const Line& x, const Line& y) const { return order.less(x.view(), x.key, y.view(), y.key); }
};

void abbreviate(Line* lines, std::size_t count, const LineOrder& order)
{
    for (std::size_t i = 0; i < count; ++i) lines[i].key = order.abbreviated(lines[i].view());
}

// Binary insertion: each line goes after the lines it is not less than, so
// equal lines keep their order, in about log2(n!) comparisons.
void insertion_sort(Line* lines, std::size_t count, const Less& less)
{
    for (std::size_t i = 1; i < count; ++i) {
        const Line line = lines[i];
        std::size_t lo = 0, hi = i;
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (less(line, lines[mid])) hi = mid;
            else lo = mid + 1;
        }
        std::memmove(lines + lo + 1, lines + lo, (i - lo) * sizeof(Line));
        lines[lo] = line;
    }
}

// Merges x[0..nx) and y[0..ny) into `out`; of equal lines, x's come first.
// The line taken is chosen by a select rather than a branch: the order of
// random lines is as good as a coin toss to the branch predictor, and the
// abbreviated keys decide most steps without one.
void merge(const Line* x, std::size_t nx, const Line* y, std::size_t ny, Line* out, const Less& less)
{
    const Line *x_end = x + nx, *y_end = y + ny;
    while (x != x_end && y != y_end) {
        const bool from_y = less(*y, *x);
        *out++ = from_y ? *y : *x;
        y += from_y;
        x += !from_y;
    }
    std::memcpy(out, x, static_cast<std::size_t>(x_end - x) * sizeof(Line));
    std::memcpy(out + (x_end - x), y, static_cast<std::size_t>(y_end - y) * sizeof(Line));
}

// How many of the first k lines of the merge of x and y come from x.
std::size_t from_first(std::size_t k, const Line* x, std::size_t nx, const Line* y, std::size_t ny, const Less& less)
{
    std::size_t lo = k > ny ? k - ny : 0, hi = std::min(k, nx);
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        // x[mid] is among the first k unless y[k - mid - 1], before it in y, is less.
        if (less(y[k - mid - 1], x[mid])) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

// Sorts lines[0..count) on this thread by merges, with spare[0..count) as
// the buffer.
void merge_sort(Line* lines, Line* spare, std::size_t count, const Less& less)
{
    for (std::size_t i = 0; i < count; i += kInsertionRun) insertion_sort(lines + i, std::min(kInsertionRun, count - i), less);
    Line *from = lines, *to = spare;
    for (std::size_t width = kInsertionRun; width < count; width *= 2) {
        for (std::size_t lo = 0; lo < count; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, count), hi = std::min(lo + 2 * width, count);
            merge(from + lo, mid - lo, from + mid, hi - mid, to + lo, less);
        }
        std::swap(from, to);
    }
    if (from != lines) std::memcpy(lines, from, count * sizeof(Line));
}

// The first 12 bits of the abbreviated keys part the lines into buckets: a
// line in an earlier bucket sorts first (last when the keys descend), so a
// stable counting sort into the buckets, then a merge sort of each (a few
// thousand lines, within the caches), sorts them all.  That takes the lines
// through memory three times, where merge passes over all of them take
// them through memory once for each doubling of the runs.
constexpr unsigned kBucketBits = 12;
constexpr std::size_t kBuckets = std::size_t{1} << kBucketBits;
constexpr std::size_t kLeastToPart = 1u << 14;  // fewer lines are sorted by merges alone

using Places = std::vector<std::size_t>;  // a place for each bucket

unsigned bucket_of(const Line& line) { return static_cast<unsigned>(line.key >> (64 - kBucketBits)); }

void count_buckets(const Line* lines, std::size_t count, Places& counts)
{
    counts.assign(kBuckets, 0);
    for (std::size_t i = 0; i < count; ++i) ++counts[bucket_of(lines[i])];
}

// Calls each(b) for the buckets in the order they sort.
template <typename Each>
void in_order(const Less& less, Each each)
{
    if (less.order.keys_descend())
        for (std::size_t b = kBuckets; b-- > 0;) each(b);
    else
        for (std::size_t b = 0; b < kBuckets; ++b) each(b);
}

// Each line to out[next[its bucket]++]: stable within each bucket.
void scatter(const Line* lines, std::size_t count, Line* out, Places& next)
{
    for (std::size_t i = 0; i < count; ++i) out[next[bucket_of(lines[i])]++] = lines[i];
}

// Sorts lines[0..count) on this thread, with spare[0..count) as the buffer.
void sort_block(Line* lines, Line* spare, std::size_t count, const Less& less)
{
    if (count < kLeastToPart) return merge_sort(lines, spare, count, less);
    Places next;
    count_buckets(lines, count, next);
    std::size_t at = 0;
    in_order(less, [&](std::size_t b) {
        const std::size_t n = next[b];
        next[b] = at;
        at += n;
    });
    const Places start = next;
    scatter(lines, count, spare, next);
    for (std::size_t b = 0; b < kBuckets; ++b) merge_sort(spare + start[b], lines + start[b], next[b] - start[b], less);
    std::memcpy(lines, spare, count * sizeof(Line));
}

// The same on several threads, each with the block of lines from
// bounds[t]: the blocks' counts give each bucket of each block its place
// (the blocks in input order within a bucket, so that the sort stays
// stable), each thread moves its block there, and the buckets are shared
// out among the threads by where they begin.  False, with nothing moved,
// when one bucket holds more than a thread's share of the lines (text that
// begins alike): the threads' blocks are then sorted and merged instead.
bool sort_parted(Line* lines, Line* spare, std::size_t count, const Less& less, const std::vector<std::size_t>& bounds)
{
    const unsigned threads = static_cast<unsigned>(bounds.size() - 1);
    std::vector<Places> next(threads);
    run_threads(threads, [&](unsigned t) { count_buckets(lines + bounds[t], bounds[t + 1] - bounds[t], next[t]); });
    Places start(kBuckets), size(kBuckets);
    std::size_t at = 0, largest = 0;
    in_order(less, [&](std::size_t b) {
        start[b] = at;
        for (Places& n : next) {
            const std::size_t lines_here = n[b];
            n[b] = at;
            at += lines_here;
        }
        size[b] = at - start[b];
        largest = std::max(largest, size[b]);
    });
    if (largest > count / threads) return false;
    run_threads(threads, [&](unsigned t) { scatter(lines + bounds[t], bounds[t + 1] - bounds[t], spare, next[t]); });
    run_threads(threads, [&](unsigned t) {
        const std::size_t first = count * t / threads, last = count * (t + 1) / threads;
        for (std::size_t b = 0; b < kBuckets; ++b) {
            if (start[b] < first || start[b] >= last || size[b] == 0) continue;
            merge_sort(spare + start[b], lines + start[b], size[b], less);
            std::memcpy(lines + start[b], spare + start[b], size[b] * sizeof(Line));
        }
    });
    return true;
}

}  // namespace

void sort_lines(Line* lines, Line* spare, std::size_t count, const LineOrder& order, unsigned threads)
{
    const Less less{order};
    threads = static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(threads, count / kLeastPerThread)));
    if (threads == 1) {
        abbreviate(lines, count, order);
        return sort_block(lines, spare, count, less);
    }

    // bounds[b] to bounds[b + 1] is block b.
    std::vector<std::size_t> bounds(threads + 1);
    for (unsigned t = 0; t <= threads; ++t) bounds[t] = count * t / threads;
    run_threads(threads, [&](unsigned t) { abbreviate(lines + bounds[t], bounds[t + 1] - bounds[t], order); });
    if (count >= kLeastToPart * threads && sort_parted(lines, spare, count, less, bounds)) return;
    run_threads(threads, [&](unsigned t) {
        sort_block(lines + bounds[t], spare + bounds[t], bounds[t + 1] - bounds[t], less);
    });
    Line *from = lines, *to = spare;
    while (bounds.size() > 2) {
        const std::size_t blocks = bounds.size() - 1;
        std::vector<std::size_t> merged;
        for (std::size_t b = 0; b < blocks; b += 2) merged.push_back(bounds[b]);
        merged.push_back(count);
        // Thread t writes places count * t / threads to count * (t + 1) / threads
        // of the output, of whichever merges they belong to.
        run_threads(threads, [&](unsigned t) {
            const std::size_t first = count * t / threads, last = count * (t + 1) / threads;
            for (std::size_t p = 0; p + 1 < merged.size(); ++p) {
                const std::size_t lo = merged[p], hi = merged[p + 1];
                if (hi <= first || lo >= last) continue;
                const std::size_t mid = bounds[2 * p + 1];
                const Line *x = from + lo, *y = from + mid;
                const std::size_t nx = mid - lo, ny = hi - mid;
                const std::size_t k0 = std::max(first, lo) - lo, k1 = std::min(last, hi) - lo;
                const std::size_t i0 = from_first(k0, x, nx, y, ny, less), i1 = from_first(k1, x, nx, y, ny, less);
                merge(x + i0, i1 - i0, y + (k0 - i0), (k1 - i1) - (k0 - i0), to + lo + k0, less);
            }
        });
        std::swap(from, to);
        bounds = merged;
    }
    if (from != lines) std::memcpy(lines, from, count * sizeof(Line));
}

}  // namespace tool
