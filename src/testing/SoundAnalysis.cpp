/*
 * Finds power at a frequency, the centre of a spectral peak, stretches of exact silence and the
 * first loud sample. The functions keep no state and leave the samples unchanged.
 */
#include "SoundAnalysis.h"

#include <cmath>
#include <numbers>
#include <string>

// s1 and s2 hold the last two outputs of the resonator, from which the power follows without a
// full transform. It is not scaled by length, so compare only signals of equal length. Needs at
// least two samples, as the window divides by size - 1.
double PowerAt(const std::vector<float>& x, double hz, double rate) {
    double w = 2 * std::numbers::pi * hz / rate, c = 2 * std::cos(w), s1 = 0, s2 = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        double hann = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (x.size() - 1));
        double s = x[i] * hann + c * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return s1 * s1 + s2 * s2 - c * s1 * s2;
}

std::vector<size_t> SilentRuns(const float* x, size_t n, size_t minRun) {
    std::vector<size_t> runs;
    size_t run = 0;
    // Goes one step past the end to close a run that reaches it: 0, 0, 1, 0 with minRun 2 gives
    // one run of 2.
    for (size_t i = 0; i <= n; ++i) {
        if (i < n && x[i] == 0.0f) {
            ++run;
            continue;
        }
        if (run >= minRun) runs.push_back(run);
        run = 0;
    }
    return runs;
}

size_t Onset(const std::vector<float>& x, size_t from, float level) {
    for (size_t i = from; i < x.size(); ++i)
        if (std::fabs(x[i]) > level) return i;
    return std::string::npos;
}

double SpectralCentroidHz(const std::vector<float>& x, double rate, double guessHz) {
    // The Hann window once, then plain Goertzel at each point.
    std::vector<double> y(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        y[i] = x[i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(x.size() - 1)));
    auto power = [&](double hz) {
        const double c = 2 * std::cos(2 * std::numbers::pi * hz / rate);
        double s1 = 0, s2 = 0;
        for (double v : y) {
            const double s = v + c * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        return s1 * s1 + s2 * s2 - c * s1 * s2;
    };
    // 48000 samples at 48000 Hz make a bin of 1 Hz, so the 31 points below, 0.2 bins apart, cover
    // 3 Hz to either side.
    const double bin = rate / double(x.size());
    double centre = guessHz;
    // Each round centres the band on the last centre of gravity.
    for (int round = 0; round < 2; ++round) {
        double weight = 0, moment = 0;
        for (int i = -15; i <= 15; ++i) {
            const double f = centre + i * 0.2 * bin;
            const double p = power(f);
            weight += p;
            moment += p * f;
        }
        centre = moment / weight;
    }
    return centre;
}
