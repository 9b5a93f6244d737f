#pragma once
// Checks on recorded or rendered sound, shared by the sound tests and benchmarks.
#include <cstddef>
#include <vector>

// Power at one frequency (Goertzel over a Hann window).
double PowerAt(const std::vector<float>& x, double hz, double rate);
// Lengths (in samples) of the runs of exact zeros of at least `minRun` samples.
std::vector<size_t> SilentRuns(const float* x, size_t n, size_t minRun);
// Index of the first sample from `from` whose magnitude exceeds `level`; npos if none.
size_t Onset(const std::vector<float>& x, size_t from, float level = 1e-4f);
