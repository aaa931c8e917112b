#pragma once

#include <optional>
#include <span>

#include "model/synthesis_model.h"

namespace kelvara {

// Two-sample tests of whether two sets of ages come from one distribution, on plain values.
//
// Kolmogorov–Smirnov: D = max |F1 - F2| of the two empirical distribution functions. Its
// p-value P(D >= d) is exact for n·m up to kExactKolmogorovSmirnovLimit: the share of the
// C(n + m, n) equally likely orderings of the pooled values whose path (i values of the first
// sample and j of the second taken) reaches |i/n - j/m| >= d, found by following the
// probability of the paths through the band step by step (n·m steps). Larger samples
// take the asymptotic Kolmogorov distribution with Stephens' small-sample correction,
// Q(λ) with λ = (√ne + 0.12 + 0.11/√ne) D and ne = nm / (n + m).
//
// Kuiper: V = D+ + D-, the largest distances of F1 above and below F2. Its p-value is always the
// asymptotic one with Stephens' correction, Q_KP(λ) = 2 Σ (4j²λ² - 1) exp(-2j²λ²) with
// λ = (√ne + 0.155 + 0.24/√ne) V. For small samples it runs low: with n = m = 8 the exact
// P(V >= 0.75) is 0.094 where the formula gives 0.063.
//
// Both p-values assume continuous distributions; with tied ages (a random selection draws the
// same synthetic age several times) they are conservative.

inline constexpr long long kExactKolmogorovSmirnovLimit = 250000;

// The largest distance of F1 above F2 and of F2 above F1, each 0..1, the functions evaluated
// after every distinct value of the pooled sample (so tied values step together).
struct DistributionDistances {
    double above = 0;
    double below = 0;
};

// Both samples must hold at least one value; NaN values are not allowed.
[[nodiscard]] DistributionDistances distributionDistances(std::span<const double> first, std::span<const double> second);

// P(D >= d) for samples of n and m values: exact or asymptotic as described above.
[[nodiscard]] double kolmogorovSmirnovP(double d, int n, int m);
// The exact P(D >= d) by path counting; needs n·m steps.
[[nodiscard]] double kolmogorovSmirnovExactP(double d, int n, int m);
// Q(λ) = P(K > λ) of the Kolmogorov distribution, 2 Σ (-1)^(j-1) exp(-2j²λ²).
[[nodiscard]] double kolmogorovTail(double lambda);
// P(V >= v) for samples of n and m values, Stephens' corrected asymptotic form.
[[nodiscard]] double kuiperP(double v, int n, int m);
// Q_KP(λ) = P(K_V > λ) of the asymptotic Kuiper distribution.
[[nodiscard]] double kuiperTail(double lambda);

struct KolmogorovSmirnovTest {
    double d = 0;
    double p = 1;
    bool exact = false;
};

struct KuiperTest {
    double v = 0;
    double p = 1;
};

struct TwoSampleTests {
    KolmogorovSmirnovTest ks;
    KuiperTest kuiper;
};

// The working set SelAge(1..Nsel) as plain values (Nsel held to 0..200).
[[nodiscard]] std::span<const double> workingSetAges(const SynthesisModel& model);

// Both tests of two samples; absent when either holds no value or a value is NaN.
[[nodiscard]] std::optional<TwoSampleTests> compareSamples(std::span<const double> first,
                                                           std::span<const double> second);

}  // namespace kelvara
