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
void merge(const Line* x, std::size_t nx, const Line* y, std::size_t ny, Line* out, const Less& less)
{
    while (nx > 0 && ny > 0) {
        if (less(*y, *x)) {
            *out++ = *y++;
            --ny;
        } else {
            *out++ = *x++;
            --nx;
        }
    }
    std::memcpy(out, x, nx * sizeof(Line));
    std::memcpy(out + nx, y, ny * sizeof(Line));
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

// Sorts lines[0..count) on this thread, with spare[0..count) as the buffer.
void sort_block(Line* lines, Line* spare, std::size_t count, const Less& less)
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

}  // namespace

void sort_lines(Line* lines, Line* spare, std::size_t count, const LineOrder& order, unsigned threads)
{
    const Less less{order};
    threads = static_cast<unsigned>(std::max<std::size_t>(1, std::min<std::size_t>(threads, count / kLeastPerThread)));
    if (threads == 1) {
        abbreviate(lines, count, order);
        return sort_block(lines, spare, count, less);
    }

    // bounds[b] to bounds[b + 1] is block b, sorted.
    std::vector<std::size_t> bounds(threads + 1);
    for (unsigned t = 0; t <= threads; ++t) bounds[t] = count * t / threads;
    run_threads(threads, [&](unsigned t) {
        const std::size_t n = bounds[t + 1] - bounds[t];
        abbreviate(lines + bounds[t], n, order);
        sort_block(lines + bounds[t], spare + bounds[t], n, less);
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
