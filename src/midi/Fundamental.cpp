#include "Fundamental.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

double CentsBetween(double a, double b) { return 1200 * std::log2(a / b); }

namespace {

// Moving average over `length` samples: nulls every multiple of rate/length.
std::vector<std::complex<double>> Boxcar(const std::vector<std::complex<double>>& z, size_t length) {
    std::vector<std::complex<double>> out;
    if (z.size() < length) return out;
    out.reserve(z.size() - length + 1);
    std::complex<double> sum = 0;
    for (size_t i = 0; i < length; ++i) sum += z[i];
    out.push_back(sum / double(length));
    for (size_t i = length; i < z.size(); ++i) {
        sum += z[i] - z[i - length];
        out.push_back(sum / double(length));
    }
    return out;
}

}  // namespace

std::optional<double> FundamentalHz(const float* x, size_t n, double rate, double guessHz, double spanCents) {
    if (guessHz <= 0 || guessHz >= rate / 2) return std::nullopt;
    // The partial is moved down to 0 Hz, and the rest (the other partials, at
    // multiples of the guess away) is averaged out over whole periods of the
    // guess, twice. What remains turns by the partial's offset from the
    // guess: its mean turn from one sample to the next, each pair weighted
    // by its power, is that offset.
    const size_t period = size_t(std::lround(rate / guessHz));
    if (n < 4 * period) return std::nullopt;
    const double w = 2 * std::numbers::pi * guessHz / rate;
    std::vector<std::complex<double>> z(n);
    for (size_t i = 0; i < n; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n - 1));
        z[i] = std::polar(x[i] * hann, -w * double(i));
    }
    const auto y = Boxcar(Boxcar(z, period), period);
    std::complex<double> turn = 0;
    double power = 0;
    for (size_t i = 0; i + 1 < y.size(); ++i) {
        turn += std::conj(y[i]) * y[i + 1];
        power += std::norm(y[i]);
    }
    if (power < 1e-14 * double(y.size())) return std::nullopt;
    const double hz = guessHz + std::arg(turn) * rate / (2 * std::numbers::pi);
    if (std::fabs(CentsBetween(hz, guessHz)) > spanCents) return std::nullopt;
    return hz;
}
