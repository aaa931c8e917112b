#include "analysis/mcmc_chains.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <cmath>
#include <mutex>
#include <thread>

#include "analysis/information_matrix.h"
#include "platform/random_deviates.h"

namespace kelvara {
namespace {

constexpr double kTargetAcceptance = 0.234;
constexpr int kStartTries = 100;
// Steps between reports of progress and looks at the cancel flag.
constexpr int kReportEvery = 256;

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
    [[nodiscard]] SquareMatrix covariance() const
    {
        const int d = static_cast<int>(m_mean.size());
        SquareMatrix result(d);
        for (std::size_t k = 0; k < m_products.size(); ++k)
            result.values[k] = m_products[k] / static_cast<double>(m_count - 1);
        for (int i = 0; i < d; ++i)
            result.at(i, i) += 1e-6 * result.at(i, i) + 1e-12;
        return result;
    }

private:
    std::vector<double> m_mean;
    std::vector<double> m_products;
    std::size_t m_count = 0;
};

// Where the warm-up's windows end, as shares of it: the chains first find the bulk (their first
// 15 % only tune λ), then each window's draws, pooled over the chains, give the covariance of the
// next window's proposals; the windows grow as the proposals improve, and the last 10 % tune λ
// to the final covariance.
constexpr std::array<double, 5> kWindowEnds{0.15, 0.25, 0.4, 0.6, 0.9};

// What every chain shares: the settings, the progress and the place of the draws.
struct RunState {
    const LogDensityMaker& makeDensity;
    std::span<const double> mode;
    const SquareMatrix& startFactor;
    const ChainSettings& settings;
    const ChainControl& control;
    ChainDraws& draws;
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
          m_factor(run.startFactor), m_x(m_d), m_proposal(m_d), m_z(m_d), m_window(m_d)
    {
        resetScale(0);
        start();
    }

    // Steps from..to - 1 (counted from the first of the warm-up); false when the run is to stop.
    bool advance(int from, int to)
    {
        const int warmup = m_run.settings.warmup;
        for (int t = from; t < to; ++t) {
            const double acceptProbability = step();
            if (t < warmup) {
                const double gain = std::pow(1.0 + t - m_adaptStart, -0.6);
                m_logScale = std::clamp(m_logScale + gain * (acceptProbability - kTargetAcceptance), -30.0, 10.0);
                m_window.add(m_x);
            } else {
                m_accepted += m_lastAccepted ? 1 : 0;
                const int thin = m_run.draws.thin;
                if ((t - warmup + 1) % thin == 0)
                    keep((t - warmup) / thin);
            }
            const int done = t + 1 - from;
            if (done % kReportEvery == 0 || t + 1 == to)
                if (!m_run.report(done % kReportEvery == 0 ? kReportEvery : done % kReportEvery))
                    return false;
        }
        return true;
    }

    [[nodiscard]] const RunningCovariance& window() const { return m_window; }

    // Proposals from the factor of a new covariance from step t on; a new window begins.
    void propose(const SquareMatrix& factor, int t)
    {
        m_factor = factor;
        resetScale(t);
        m_window = RunningCovariance(m_d);
    }

    void startWindow() { m_window = RunningCovariance(m_d); }

    [[nodiscard]] long long accepted() const { return m_accepted; }

private:
    void resetScale(int t)
    {
        m_logScale = std::log(2.38 * 2.38 / static_cast<double>(m_d));
        m_adaptStart = t;
    }

    void start()
    {
        const auto mode = m_run.mode;
        for (int attempt = 0; attempt < kStartTries; ++attempt) {
            move(mode, 1);
            std::swap(m_x, m_proposal);
            m_logDensity = m_density(m_x);
            if (std::isfinite(m_logDensity))
                return;
        }
        m_x.assign(mode.begin(), mode.end());
        m_logDensity = m_density(m_x);
    }

    // The proposal from x: x + scale L z, z standard normal.
    void move(std::span<const double> x, double scale)
    {
        for (double& z : m_z)
            z = standardNormalDeviate(m_generator);
        const int d = m_factor.size;
        for (int i = 0; i < d; ++i) {
            double shift = 0;
            for (int j = 0; j <= i; ++j)
                shift += m_factor.at(i, j) * m_z[static_cast<std::size_t>(j)];
            m_proposal[static_cast<std::size_t>(i)] = x[static_cast<std::size_t>(i)] + scale * shift;
        }
    }

    // One Metropolis step; the probability with which the proposal was accepted.
    double step()
    {
        move(m_x, std::exp(0.5 * m_logScale));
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

    void keep(int step)
    {
        ChainDraws& draws = m_run.draws;
        const std::size_t index = static_cast<std::size_t>(m_index) * static_cast<std::size_t>(draws.steps)
            + static_cast<std::size_t>(step);
        std::copy(m_x.begin(), m_x.end(), draws.points.begin() + static_cast<std::ptrdiff_t>(index * m_d));
        draws.logDensity[index] = m_logDensity;
    }

    RunState& m_run;
    int m_index;
    LogDensity m_density;
    std::size_t m_d;
    UniformGenerator m_generator;
    SquareMatrix m_factor;
    std::vector<double> m_x;
    std::vector<double> m_proposal;
    std::vector<double> m_z;
    RunningCovariance m_window;
    double m_logDensity = 0;
    double m_logScale = 0;
    int m_adaptStart = 0;
    bool m_lastAccepted = false;
    long long m_accepted = 0;
};

// Runs every chain from..to - 1 on the workers, chain c on worker c mod workers.
void advanceAll(std::vector<std::unique_ptr<Chain>>& chains, int workers, int from, int to, RunState& state)
{
    const auto work = [&](int worker) {
        for (std::size_t c = static_cast<std::size_t>(worker); c < chains.size() && !state.stopped;
             c += static_cast<std::size_t>(workers))
            static_cast<void>(chains[c]->advance(from, to));
    };
    std::vector<std::thread> threads;
    for (int worker = 1; worker < workers; ++worker)
        threads.emplace_back(work, worker);
    work(0);
    for (std::thread& thread : threads)
        thread.join();
}

// The factor of the chains' mean window covariance; absent while a window holds too few draws.
std::optional<SquareMatrix> pooledFactor(const std::vector<std::unique_ptr<Chain>>& chains, std::size_t d)
{
    SquareMatrix pooled(static_cast<int>(d));
    for (const auto& chain : chains) {
        if (chain->window().count() <= d + 1)
            return std::nullopt;
        const SquareMatrix covariance = chain->window().covariance();
        for (std::size_t k = 0; k < pooled.values.size(); ++k)
            pooled.values[k] += covariance.values[k] / static_cast<double>(chains.size());
    }
    return choleskyFactor(pooled);
}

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
                             const SquareMatrix& covariance, const ChainSettings& settings, const ChainControl& control)
{
    const auto startFactor = choleskyFactor(covariance);
    if (!startFactor)
        return LoadError{"", 0, "the chains' first proposal covariance is not positive definite"};
    ChainDraws draws;
    draws.dimension = mode.size();
    draws.chains = settings.chains;
    draws.thin = std::max(settings.thin, 1);
    draws.steps = settings.steps / draws.thin;
    const auto kept = static_cast<std::size_t>(settings.chains) * static_cast<std::size_t>(draws.steps);
    draws.points.resize(kept * mode.size());
    draws.logDensity.resize(kept);
    RunState state{makeDensity, mode, *startFactor, settings, control, draws, {0}, {false}, {}};
    std::vector<std::unique_ptr<Chain>> chains;
    for (int chain = 0; chain < settings.chains; ++chain)
        chains.push_back(std::make_unique<Chain>(state, chain));

    const int workers = std::clamp(settings.threads, 1, settings.chains);
    int from = 0;
    for (std::size_t window = 0; window < kWindowEnds.size() && !state.stopped; ++window) {
        const int to = static_cast<int>(kWindowEnds[window] * settings.warmup);
        advanceAll(chains, workers, from, to, state);
        const auto factor = window > 0 ? pooledFactor(chains, mode.size()) : std::nullopt;
        for (const auto& chain : chains)
            factor ? chain->propose(*factor, to) : chain->startWindow();
        from = to;
    }
    if (!state.stopped)
        advanceAll(chains, workers, from, settings.warmup + settings.steps, state);
    if (state.stopped)
        return LoadError{"", 0, "cancelled"};

    long long total = 0;
    for (const auto& chain : chains)
        total += chain->accepted();
    const auto stepped = static_cast<double>(settings.chains) * static_cast<double>(settings.steps);
    draws.acceptance = stepped > 0 ? static_cast<double>(total) / stepped : 0;
    return draws;
}

}  // namespace kelvara
