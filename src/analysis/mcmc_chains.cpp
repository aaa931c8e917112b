#include "analysis/mcmc_chains.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>

#include "platform/random_deviates.h"

namespace kelvara {
namespace {

constexpr double kTargetAcceptance = 0.234;
constexpr int kStartTries = 100;
// Steps between reports of progress and looks at the cancel flag.
constexpr int kReportEvery = 256;

// The lower-triangular L of L L' = a (d × d, row-major); false where a is not positive definite.
bool choleskyOf(const std::vector<double>& a, std::size_t d, std::vector<double>& factor)
{
    std::vector<double> l(d * d, 0);
    for (std::size_t i = 0; i < d; ++i)
        for (std::size_t j = 0; j <= i; ++j) {
            double sum = a[i * d + j];
            for (std::size_t k = 0; k < j; ++k)
                sum -= l[i * d + k] * l[j * d + k];
            if (i == j) {
                if (!(sum > 0))
                    return false;
                l[i * d + i] = std::sqrt(sum);
            } else {
                l[i * d + j] = sum / l[j * d + j];
            }
        }
    factor = std::move(l);
    return true;
}

// The running mean and covariance of the warm-up's draws (Welford).
class RunningCovariance {
public:
    explicit RunningCovariance(std::size_t d) : m_mean(d, 0), m_products(d * d, 0) {}

    void add(std::span<const double> x)
    {
        const std::size_t d = m_mean.size();
        ++m_count;
        std::vector<double> before(x.size());
        for (std::size_t i = 0; i < d; ++i) {
            before[i] = x[i] - m_mean[i];
            m_mean[i] += before[i] / static_cast<double>(m_count);
        }
        for (std::size_t i = 0; i < d; ++i)
            for (std::size_t j = 0; j < d; ++j)
                m_products[i * d + j] += before[i] * (x[j] - m_mean[j]);
    }

    [[nodiscard]] std::size_t count() const { return m_count; }

    // The covariance, its diagonal raised by a millionth of itself so a flat direction stays invertible.
    [[nodiscard]] std::vector<double> covariance() const
    {
        const std::size_t d = m_mean.size();
        std::vector<double> result(m_products);
        for (double& value : result)
            value /= static_cast<double>(m_count - 1);
        for (std::size_t i = 0; i < d; ++i)
            result[i * d + i] += 1e-6 * result[i * d + i] + 1e-12;
        return result;
    }

private:
    std::vector<double> m_mean;
    std::vector<double> m_products;
    std::size_t m_count = 0;
};

// What every chain shares: the settings, the progress and the place of the draws.
struct RunState {
    const LogDensityMaker& makeDensity;
    std::span<const double> mode;
    std::span<const double> scales;
    const ChainSettings& settings;
    const ChainControl& control;
    ChainDraws& draws;
    std::vector<long long>& accepted;
    std::atomic<long long> stepsDone{0};
    std::atomic<bool> stopped{false};
    std::mutex reportMutex;

    // Adds steps to the count and reports; false when the run is to stop.
    bool report(int steps)
    {
        const long long done = stepsDone += steps;
        if (control.progress) {
            const double total = static_cast<double>(settings.chains) * (settings.warmup + settings.steps);
            const std::lock_guard lock(reportMutex);
            control.progress(std::min(1.0, static_cast<double>(done) / total));
        }
        if (control.cancel && control.cancel->load())
            stopped = true;
        return !stopped;
    }
};

class Chain {
public:
    Chain(RunState& run, int index)
        : m_run(run), m_index(index), m_density(run.makeDensity()), m_d(run.mode.size()),
          m_generator(UniformGenerator::streamSeed(run.settings.seed, static_cast<std::uint64_t>(index))),
          m_factor(m_d * m_d, 0), m_x(m_d), m_proposal(m_d), m_z(m_d)
    {
        for (std::size_t i = 0; i < m_d; ++i)
            m_factor[i * m_d + i] = run.scales[i];
        resetScale();
    }

    void run()
    {
        start();
        const int warmup = m_run.settings.warmup;
        const int total = warmup + m_run.settings.steps;
        RunningCovariance warmupDraws(m_d);
        for (int t = 0; t < total; ++t) {
            const double acceptProbability = step();
            if (t < warmup)
                adapt(t, acceptProbability, warmupDraws);
            else
                keep(t - warmup);
            if ((t + 1) % kReportEvery == 0 || t + 1 == total)
                if (!m_run.report((t + 1) % kReportEvery == 0 ? kReportEvery : (t + 1) % kReportEvery))
                    return;
        }
    }

private:
    void resetScale()
    {
        m_logScale = std::log(2.38 * 2.38 / static_cast<double>(m_d));
        m_adaptStart = 0;
    }

    void start()
    {
        const auto mode = m_run.mode;
        for (int attempt = 0; attempt < kStartTries; ++attempt) {
            for (std::size_t i = 0; i < m_d; ++i)
                m_x[i] = mode[i] + m_run.scales[i] * standardNormalDeviate(m_generator);
            m_logDensity = m_density(m_x);
            if (std::isfinite(m_logDensity))
                return;
        }
        m_x.assign(mode.begin(), mode.end());
        m_logDensity = m_density(m_x);
    }

    // One Metropolis step; the probability with which the proposal was accepted.
    double step()
    {
        const double scale = std::exp(0.5 * m_logScale);
        for (double& z : m_z)
            z = standardNormalDeviate(m_generator);
        for (std::size_t i = 0; i < m_d; ++i) {
            double move = 0;
            for (std::size_t j = 0; j <= i; ++j)
                move += m_factor[i * m_d + j] * m_z[j];
            m_proposal[i] = m_x[i] + scale * move;
        }
        const double proposed = m_density(m_proposal);
        const double ratio = proposed - m_logDensity;
        const double probability = std::isnan(ratio) ? 0 : std::min(1.0, std::exp(ratio));
        m_lastAccepted = std::isfinite(proposed) && std::log(m_generator.next()) < ratio;
        if (m_lastAccepted) {
            std::swap(m_x, m_proposal);
            m_logDensity = proposed;
        }
        return probability;
    }

    void adapt(int t, double acceptProbability, RunningCovariance& warmupDraws)
    {
        const double gain = std::pow(1.0 + t - m_adaptStart, -0.6);
        m_logScale = std::clamp(m_logScale + gain * (acceptProbability - kTargetAcceptance), -30.0, 10.0);
        const int warmup = m_run.settings.warmup;
        if (t >= warmup / 4)
            warmupDraws.add(m_x);
        const bool refit = t + 1 == warmup / 2 || t + 1 == 3 * warmup / 4;
        if (refit && warmupDraws.count() > 2 * m_d && choleskyOf(warmupDraws.covariance(), m_d, m_factor)) {
            resetScale();
            m_adaptStart = t;
        }
    }

    void keep(int step)
    {
        ChainDraws& draws = m_run.draws;
        const std::size_t index = static_cast<std::size_t>(m_index) * static_cast<std::size_t>(draws.steps)
            + static_cast<std::size_t>(step);
        std::copy(m_x.begin(), m_x.end(), draws.points.begin() + static_cast<std::ptrdiff_t>(index * m_d));
        draws.logDensity[index] = m_logDensity;
        m_run.accepted[static_cast<std::size_t>(m_index)] += m_lastAccepted ? 1 : 0;
    }

    RunState& m_run;
    int m_index;
    LogDensity m_density;
    std::size_t m_d;
    UniformGenerator m_generator;
    std::vector<double> m_factor;
    std::vector<double> m_x;
    std::vector<double> m_proposal;
    std::vector<double> m_z;
    double m_logDensity = 0;
    double m_logScale = 0;
    int m_adaptStart = 0;
    bool m_lastAccepted = false;
};

}  // namespace

std::span<const double> ChainDraws::point(int chain, int step) const
{
    const auto index = (static_cast<std::size_t>(chain) * static_cast<std::size_t>(steps) + static_cast<std::size_t>(step)) * dimension;
    return {points.data() + index, dimension};
}

std::vector<double> ChainDraws::trace(int chain, std::size_t coordinate) const
{
    std::vector<double> values;
    for (int step = 0; step < steps; ++step)
        values.push_back(point(chain, step)[coordinate]);
    return values;
}

Result<ChainDraws> runChains(const LogDensityMaker& makeDensity, std::span<const double> mode,
                             std::span<const double> scales, const ChainSettings& settings, const ChainControl& control)
{
    ChainDraws draws;
    draws.dimension = mode.size();
    draws.chains = settings.chains;
    draws.steps = settings.steps;
    const auto kept = static_cast<std::size_t>(settings.chains) * static_cast<std::size_t>(settings.steps);
    draws.points.resize(kept * mode.size());
    draws.logDensity.resize(kept);
    std::vector<long long> accepted(static_cast<std::size_t>(settings.chains), 0);
    RunState state{makeDensity, mode, scales, settings, control, draws, accepted, {0}, {false}, {}};

    const int workers = std::clamp(settings.threads, 1, settings.chains);
    const auto work = [&state, &settings, workers](int worker) {
        for (int chain = worker; chain < settings.chains && !state.stopped; chain += workers)
            Chain(state, chain).run();
    };
    std::vector<std::thread> threads;
    for (int worker = 1; worker < workers; ++worker)
        threads.emplace_back(work, worker);
    work(0);
    for (std::thread& thread : threads)
        thread.join();
    if (state.stopped)
        return LoadError{"", 0, "cancelled"};

    long long total = 0;
    for (const long long count : accepted)
        total += count;
    draws.acceptance = kept == 0 ? 0 : static_cast<double>(total) / static_cast<double>(kept);
    return draws;
}

}  // namespace kelvara
