/*
 * Keeps a fixed pool of threads that run one job at a time. RunJob publishes a task pointer, a
 * part count and a new generation under one mutex and wakes every thread. Each worker whose index
 * is below the part count runs its part outside the lock and then counts itself off. The last
 * worker to finish wakes the caller, which then rethrows the first exception any part threw.
 */
#include "scoring/Workers.h"

#include <sched.h>

#include <algorithm>
#include <chrono>

namespace kv {

Workers::Workers(int count) {
    // A count of zero or less still starts one thread, so Count() is never 0.
    threads_.reserve(static_cast<size_t>(std::max(1, count)));
    for (int k = 0; k < std::max(1, count); ++k) threads_.emplace_back([this, k] { Work(k); });
}

Workers::~Workers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void Workers::Work(int index) {
    // Each worker remembers the last generation it has seen, so a wake-up with no new job does not
    // run the same task twice.
    uint64_t seen = 0;
    for (;;) {
        const std::function<void(int)>* task = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            // A skipped worker records the generation but never touches running_, which RunJob set
            // to the number of parts only.
            if (index >= parts_) continue;
            task = task_;
        }
        std::exception_ptr failure;
        try {
            (*task)(index);
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(mutex_);
        if (failure && !failure_) failure_ = failure;
        if (--running_ == 0) finished_.notify_all();
    }
}

void Workers::RunJob(int parts, const std::function<void(int)>& task, const std::function<void()>& waiting) {
    parts = std::clamp(parts, 0, Count());
    if (parts == 0) return;
    std::unique_lock<std::mutex> lock(mutex_);
    // task_ points at the caller's function, which stays alive because RunJob does not return
    // until running_ reaches zero.
    task_ = &task;
    parts_ = parts;
    running_ = parts;
    failure_ = nullptr;
    ++generation_;
    wake_.notify_all();
    while (running_ > 0) {
        if (!waiting) {
            finished_.wait(lock, [&] { return running_ == 0; });
            break;
        }
        if (finished_.wait_for(lock, std::chrono::milliseconds(50), [&] { return running_ == 0; })) break;
        // The lock is released while waiting() runs, so workers can finish and count themselves
        // off meanwhile.
        lock.unlock();
        waiting();
        lock.lock();
    }
    task_ = nullptr;
    if (failure_) {
        std::exception_ptr failure = failure_;
        failure_ = nullptr;
        std::rethrow_exception(failure);
    }
}

int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Counts the cores in this process's affinity mask, falling back to the hardware thread count
    // if that call fails, and never goes below 1.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

Workers& SharedWorkers() {
    static Workers workers(UsableCores());
    return workers;
}

}  // namespace kv
