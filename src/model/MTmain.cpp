/*
 * Produces random numbers from one array of words and a read position that the whole process
 * shares. Seeding fills the array and puts the position at its end, so the next draw renews the
 * block before reading. The real, integer and range forms each scale one tempered word.
 */
#include "MTmain.h"

#include <chrono>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace {
constexpr int N = 624;
constexpr int M = 397;
constexpr uint32_t kMatrixA = 0x9908B0DF;
constexpr uint32_t kUpper = 0x80000000;
constexpr uint32_t kLower = 0x7FFFFFFF;

uint32_t state[N];
int index = N + 1;  // never seeded

void NextBlock() {
    // Renewed in place and upward: from k = 227 on, (k + M) % N names words this pass has already
    // replaced.
    for (int k = 0; k < N; ++k) {
        uint32_t y = (state[k] & kUpper) | (state[(k + 1) % N] & kLower);
        state[k] = state[(k + M) % N] ^ (y >> 1) ^ ((y & 1) ? kMatrixA : 0);
    }
    index = 0;
}
}  // namespace

void MtSeed(uint32_t seed) {
    state[0] = seed & 0x7FFFFFFF;
    for (int i = 1; i < N; ++i) state[i] = 69069u * state[i - 1];
    index = N;
}

void MtRandomize() {
#if defined(__x86_64__) || defined(__i386__)
    MtSeed(static_cast<uint32_t>(__rdtsc()));
#else
    auto ns = std::chrono::steady_clock::now().time_since_epoch();
    MtSeed(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(ns).count()));
#endif
}

uint32_t MtNextWord() {
    if (index >= N) {
        if (index == N + 1) MtSeed(4357);
        NextBlock();
    }
    uint32_t y = state[index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680;
    y ^= (y << 15) & 0xEFC60000;
    y ^= y >> 18;
    return y;
}

double MtRandom() { return MtNextWord() / 4294967296.0; }

int32_t MtRandomInt(int32_t n) {
    uint32_t y = MtNextWord();
    // Truncation toward zero of y * n / 2^32, formed exactly in 64 bits.
    int64_t product = static_cast<int64_t>(y) * n;
    // For example, y = 2^31 and n = 6 give 3.
    return static_cast<int32_t>(product / (int64_t{1} << 32));
}

int32_t MtRandomRange(int32_t lo, int32_t hi) {
    return lo + MtRandomInt(static_cast<int32_t>(static_cast<int64_t>(hi) - lo + 1));
}
