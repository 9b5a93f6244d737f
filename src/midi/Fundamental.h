#pragma once
// The fundamental of a rendered tone, precise enough to tune by: the built-in
// synthesizer measures each key of its instrument with it.
#include <cstddef>
#include <optional>

// The frequency of x's fundamental, guessHz give or take spanCents (at most
// a quarter tone): the mean frequency of that partial, weighted by its power
// under a Hann window over x. A sampled piano's partial is often two close
// frequencies (its strings beat) whose strongest point moves with the window;
// their weighted mean is what is heard and stays put. Steady tones come out
// to a hundredth of a cent. None when x is silent there.
std::optional<double> FundamentalHz(const float* x, size_t n, double rate, double guessHz, double spanCents = 50);

// Cents from b up to a.
double CentsBetween(double a, double b);
