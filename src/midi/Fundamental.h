#pragma once
// The fundamental of a rendered tone, precise enough to tune by: the built-in
// synthesizer measures each key of its instrument with it.
#include <cstddef>
#include <optional>

// The frequency of x's fundamental, guessHz give or take spanCents: the centre
// of gravity of that partial's power in x's Hann-windowed spectrum, within
// three bins of its peak (the window's main lobe). A sampled piano's partial
// is often two close frequencies (its strings beat) whose peak moves with the
// window; their centre of gravity is what is heard and stays put. A steady
// tone comes out to a hundredth of a cent. None when x is silent there or the
// partial's peak lies outside the span.
std::optional<double> FundamentalHz(const float* x, size_t n, double rate, double guessHz, double spanCents = 60);

// Cents from b up to a.
double CentsBetween(double a, double b);
