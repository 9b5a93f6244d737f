#pragma once
// The test binary replaces operator new to remember the largest single
// allocation, so tests can show that a damaged count sized nothing.
#include <cstddef>

size_t LargestAllocation();
void ResetLargestAllocation();
