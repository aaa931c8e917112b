#pragma once

#include <atomic>
#include <functional>

namespace kelvara {

// How a long run on a worker thread reports as it goes and how it is stopped from outside (a
// window's Cancel): Markov chains, the load of a digital elevation model.
struct RunControl {
    // The share of the work done, 0..1; called from the worker threads, one call at a time.
    std::function<void(double)> progress;
    // When it becomes true the run stops and is refused as cancelled.
    const std::atomic<bool>* cancel = nullptr;

    [[nodiscard]] bool cancelled() const { return cancel != nullptr && cancel->load(); }
    void report(double share) const
    {
        if (progress)
            progress(share);
    }
    // The control of one stage of a run that takes the shares from..to of the whole.
    [[nodiscard]] RunControl stage(double from, double to) const
    {
        if (!progress)
            return {nullptr, cancel};
        return {[whole = progress, from, to](double share) { whole(from + share * (to - from)); }, cancel};
    }
};

}  // namespace kelvara
