/*
 * Each request's size goes into largest before malloc runs, so a failed one counts too; held and
 * peak add up the usable sizes malloc reports.
 */
#include "alloc_probe.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> largest{0};
std::atomic<size_t> held{0};
std::atomic<size_t> peak{0};
std::atomic<size_t> baseline{0};

void Raise(std::atomic<size_t>& v, size_t n) {
    size_t cur = v.load();
    // A failed exchange reloads cur, so the loop ends once another thread has stored a value at
    // least as large.
    while (n > cur && !v.compare_exchange_weak(cur, n)) {
    }
}
}  // namespace

size_t LargestAllocation() { return largest.load(); }
void ResetLargestAllocation() { largest = 0; }
size_t PeakHeldBytes() { return peak.load() - baseline.load(); }
void ResetPeakHeldBytes() { baseline = peak = held.load(); }

void* operator new(size_t n) {
    Raise(largest, n);
    if (void* p = std::malloc(n ? n : 1)) {
        Raise(peak, held += malloc_usable_size(p));
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void operator delete(void* p) noexcept {
    // Must be read before the free, and matches what operator new added.
    if (p) held -= malloc_usable_size(p);
    std::free(p);
}
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }
