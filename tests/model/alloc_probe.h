#pragma once
// The test binary replaces operator new to remember the largest single
// allocation and the peak of the bytes held at once, so tests can show that a
// damaged count sized nothing and that a hostile file costs little memory.
#include <cstddef>

size_t LargestAllocation();
void ResetLargestAllocation();
// The most bytes held by operator new at once since the last reset, beyond
// what was held at the reset.
size_t PeakHeldBytes();
void ResetPeakHeldBytes();
