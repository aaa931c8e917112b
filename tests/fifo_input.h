#pragma once

// A FIFO given where a text file is read: a reader that waits on it must fail its test, not hang
// the test run.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace kelvara::test_support {

// How long a load of a FIFO may take before it counts as waiting on it.
inline constexpr std::chrono::seconds kFifoWait{10};

// A new FIFO at path (anything there before is removed).
inline std::string makeFifo(const std::filesystem::path& path)
{
    std::filesystem::remove_all(path);
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    return path.string();
}

// What `load` gives, run while the FIFO at fifo has no writer. A load that has not returned within
// kFifoWait fails the test; the FIFO's writing end is then opened and closed until it returns, so
// that a reader waiting on it sees an empty file and the test ends.
template <class Load>
auto loadWithoutWaiting(const std::string& fifo, Load load)
{
    auto running = std::async(std::launch::async, std::move(load));
    if (running.wait_for(kFifoWait) != std::future_status::ready) {
        ADD_FAILURE() << "the load waits on the FIFO " << fifo;
        while (running.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
            const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
        }
    }
    return running.get();
}

}  // namespace kelvara::test_support
