#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "scoring/Workers.h"

namespace kv {
namespace {

using namespace std::chrono_literals;

TEST(WorkersTest, EachPartRunsOnceOnItsOwnWorker) {
    Workers workers(4);
    ASSERT_EQ(workers.Count(), 4);
    for (int parts : {1, 3, 4, 9}) {
        SCOPED_TRACE(parts);
        std::vector<std::atomic<int>> runs(10);
        std::vector<std::thread::id> ids(10);
        workers.Run(parts, [&](int k) {
            ++runs[static_cast<size_t>(k)];
            ids[static_cast<size_t>(k)] = std::this_thread::get_id();
        });
        const int expected = std::min(parts, 4);  // no more parts than workers
        for (int k = 0; k < 10; ++k) EXPECT_EQ(runs[static_cast<size_t>(k)], k < expected ? 1 : 0) << k;
        for (int k = 0; k < expected; ++k) {
            EXPECT_NE(ids[static_cast<size_t>(k)], std::this_thread::get_id());
            for (int j = 0; j < k; ++j) EXPECT_NE(ids[static_cast<size_t>(k)], ids[static_cast<size_t>(j)]);
        }
    }
}

TEST(WorkersTest, TheCallerWaitsAndIsCalledMeanwhile) {
    Workers workers(2);
    std::atomic<int> waits{0};
    std::atomic<bool> partsDone{false};
    const auto caller = std::this_thread::get_id();
    workers.Run(
        2,
        [&](int k) {
            // Each part lasts until the caller has been called twice (or a long time has passed).
            const auto start = std::chrono::steady_clock::now();
            while (waits < 2 && std::chrono::steady_clock::now() - start < 10s) std::this_thread::sleep_for(1ms);
            if (k == 1) partsDone = true;
        },
        [&] {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            ++waits;
        });
    EXPECT_GE(waits, 2);
    EXPECT_TRUE(partsDone);
}

TEST(WorkersTest, AFailedPartIsReportedOnceEveryPartHasEnded) {
    Workers workers(3);
    std::atomic<int> ended{0};
    EXPECT_THROW(workers.Run(3,
                             [&](int k) {
                                 if (k == 0) throw std::runtime_error("part 0 failed");
                                 std::this_thread::sleep_for(20ms);
                                 ++ended;
                             }),
                 std::runtime_error);
    EXPECT_EQ(ended, 2);
    // The workers take the next job as usual.
    std::atomic<int> runs{0};
    workers.Run(3, [&](int) { ++runs; });
    EXPECT_EQ(runs, 3);
}

TEST(WorkersTest, ASessionKeepsOtherCallersOut) {
    Workers workers(2);
    std::atomic<bool> otherRan{false};
    std::atomic<bool> otherStarted{false};
    std::thread other;
    {
        Workers::Session session(workers);
        session.Run(2, [](int) {});
        other = std::thread([&] {
            otherStarted = true;
            workers.Run(1, [&](int) { otherRan = true; });
        });
        while (!otherStarted) std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(50ms);
        // The other caller waits for this session, which still has the workers for a second job.
        EXPECT_FALSE(otherRan);
        std::atomic<int> runs{0};
        session.Run(2, [&](int) { ++runs; });
        EXPECT_EQ(runs, 2);
        EXPECT_FALSE(otherRan);
    }
    other.join();
    EXPECT_TRUE(otherRan);
}

// The cores counted are those the process may run on, not all the machine's: a process held to
// fewer cores (taskset) gets no more workers than it has cores.
TEST(WorkersTest, UsableCoresAreThoseTheProcessMayRunOn) {
    int onOneCore = 0;
    std::thread held([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        onOneCore = UsableCores();
    });
    held.join();
    EXPECT_EQ(onOneCore, 1);
    EXPECT_GE(UsableCores(), 1);
}

}  // namespace
}  // namespace kv
