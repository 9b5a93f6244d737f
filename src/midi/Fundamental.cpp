#include "Fundamental.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

double CentsBetween(double a, double b) { return 1200 * std::log2(a / b); }

namespace {

std::vector<double> Windowed(const float* x, size_t n) {
    std::vector<double> y(n);
    for (size_t i = 0; i < n; ++i)
        y[i] = x[i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(n - 1)));
    return y;
}

// Power of the windowed signal at each of the frequencies (Goertzel, all of
// them in one pass over the signal: independent recurrences run side by side).
std::vector<double> Powers(const std::vector<double>& y, const std::vector<double>& hz, double rate) {
    const size_t m = hz.size();
    std::vector<double> c(m), s1(m), s2(m), out(m);
    for (size_t j = 0; j < m; ++j) c[j] = 2 * std::cos(2 * std::numbers::pi * hz[j] / rate);
    for (double v : y)
        for (size_t j = 0; j < m; ++j) {
            const double s = v + c[j] * s1[j] - s2[j];
            s2[j] = s1[j];
            s1[j] = s;
        }
    for (size_t j = 0; j < m; ++j) out[j] = s1[j] * s1[j] + s2[j] * s2[j] - c[j] * s1[j] * s2[j];
    return out;
}

std::vector<double> Grid(double from, double step, int points) {
    std::vector<double> f(static_cast<size_t>(points));
    for (int i = 0; i < points; ++i) f[size_t(i)] = from + i * step;
    return f;
}

// The strongest of the points lo, lo + step, ... up to hi: its index and the count.
std::pair<int, int> Strongest(const std::vector<double>& y, double lo, double hi, double step, double rate) {
    const int points = std::max(3, int(std::ceil((hi - lo) / step)) + 1);
    const auto p = Powers(y, Grid(lo, step, points), rate);
    return {int(std::max_element(p.begin(), p.end()) - p.begin()), points};
}

// The centre of gravity of the power within three bins of centre.
double Centroid(const std::vector<double>& y, double centre, double bin, double rate) {
    const auto f = Grid(centre - 3 * bin, 0.2 * bin, 31);
    const auto p = Powers(y, f, rate);
    double weight = 0, moment = 0;
    for (size_t i = 0; i < f.size(); ++i) weight += p[i], moment += p[i] * f[i];
    return weight > 0 ? moment / weight : centre;
}

}  // namespace

std::optional<double> FundamentalHz(const float* x, size_t n, double rate, double guessHz, double spanCents) {
    if (n < 64 || guessHz <= 0 || guessHz >= rate / 2) return std::nullopt;
    double energy = 0;
    for (size_t i = 0; i < n; ++i) energy += double(x[i]) * x[i];
    if (energy < 1e-10) return std::nullopt;

    // The partial's peak on grids of one bin, which land inside the main lobe
    // (four bins wide): over the span on a short first part (a fifth of a
    // second, cheap), then near its best point on the whole. Then the centre
    // of gravity around the peak, and once more around that.
    const double lo = guessHz * std::exp2(-spanCents / 1200), hi = guessHz * std::exp2(spanCents / 1200);
    const size_t shortN = std::min(n, size_t(0.2 * rate));
    const double shortBin = rate / double(shortN), bin = rate / double(n);
    // A low tone's span is narrower than the short part's bins: the whole then.
    double from = lo, to = hi;
    if (hi - lo > 4 * shortBin) {
        const auto [best, points] = Strongest(Windowed(x, shortN), lo, hi, shortBin, rate);
        if (best == 0 || best == points - 1) return std::nullopt;
        from = lo + (best - 1) * shortBin, to = lo + (best + 1) * shortBin;
    }
    const std::vector<double> y = Windowed(x, n);
    const auto [near, nearPoints] = Strongest(y, from, to, bin, rate);
    if (from == lo && (near == 0 || near == nearPoints - 1)) return std::nullopt;
    const double peak = from + near * bin;
    const double hz = Centroid(y, Centroid(y, peak, bin, rate), bin, rate);
    if (hz < lo || hz > hi) return std::nullopt;
    return hz;
}
