#pragma once
// The process-wide random source: MT19937 as in its authors' 1998 code
// (seeding by 69069, self-seeding with 4357), except that the seed's top bit
// is dropped. Used from the UI thread only.
#include <cstdint>

void MtSeed(uint32_t seed);
// Seeds from the processor's time-stamp counter (or a fast clock).
void MtRandomize();
// The next real in [0, 1): exactly y / 2^32.
double MtRandom();
// The next integer in 0 .. n - 1 (0 for n of 0 or 1); one output per call.
int32_t MtRandomInt(int32_t n);
// The next integer in lo .. hi, both included.
int32_t MtRandomRange(int32_t lo, int32_t hi);
// The next raw tempered 32-bit output.
uint32_t MtNextWord();
