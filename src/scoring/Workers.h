#pragma once

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kv {

// Threads kept for the calculations that spread over the cores, so that a calculation does not
// start and end threads of its own. They sleep between jobs and are stopped and joined when the
// object goes (for the program's own workers, when the program ends).
class Workers {
public:
    explicit Workers(int count);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    int Count() const { return static_cast<int>(threads_.size()); }

    // The workers for one caller, over as many jobs as it runs: what a job leaves in the
    // workers' threads (their thread_local memory) stays as it is until the session ends.
    // Another caller's session waits until then.
    class Session {
    public:
        explicit Session(Workers& workers) : workers_(workers), lock_(workers.sessionMutex_) {}
        // Runs task(k) on worker k for k = 0 to parts - 1 (parts at most Count()) and returns
        // when every part has ended. Meanwhile the calling thread calls `waiting` about every
        // 50 ms. An exception thrown by a part is thrown again here once all parts have ended.
        // A part must not start a job of its own.
        void Run(int parts, const std::function<void(int part)>& task, const std::function<void()>& waiting = {}) {
            workers_.RunJob(parts, task, waiting);
        }

    private:
        Workers& workers_;
        std::lock_guard<std::mutex> lock_;
    };

    // One job in a session of its own.
    void Run(int parts, const std::function<void(int part)>& task, const std::function<void()>& waiting = {}) {
        Session(*this).Run(parts, task, waiting);
    }

private:
    void Work(int index);
    void RunJob(int parts, const std::function<void(int)>& task, const std::function<void()>& waiting);

    std::vector<std::thread> threads_;
    std::mutex sessionMutex_;  // one session at a time
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    const std::function<void(int)>* task_ = nullptr;
    int parts_ = 0;
    int running_ = 0;
    uint64_t generation_ = 0;
    bool stopping_ = false;
    std::exception_ptr failure_;
};

// The cores this process may run on (at least 1).
int UsableCores();

// The program's workers, one per usable core; started on first use.
Workers& SharedWorkers();

}  // namespace kv
