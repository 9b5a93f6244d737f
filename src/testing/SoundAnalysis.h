#pragma once
// Checks on recorded or rendered sound, shared by the sound tests and benchmarks.
#include <cstddef>
#include <vector>

// Power at one frequency (Goertzel over a Hann window).
double PowerAt(const std::vector<float>& x, double hz, double rate);
// Lengths (in samples) of the runs of exact zeros of at least `minRun` samples.
std::vector<size_t> SilentRuns(const float* x, size_t n, size_t minRun);
// The fundamental near guessHz as the spectrum shows it, found by brute
// force (PowerAt on a fine grid, no shortcut): the centre of gravity of the
// Hann-windowed power within three bins of the partial, where its main lobe
// lies. For checking FundamentalHz (src/midi), which measures the same
// thing its own way.
double SpectralCentroidHz(const std::vector<float>& x, double rate, double guessHz);
// Index of the first sample from `from` whose magnitude exceeds `level`; npos if none.
size_t Onset(const std::vector<float>& x, size_t from, float level = 1e-4f);
