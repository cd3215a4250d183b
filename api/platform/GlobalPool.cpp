/*
 * Runs posted tasks on a few detached threads that share one locked queue. dispatchGlobal()
 * creates the pool on its first real task and posts to it; each worker takes the oldest task and
 * runs it outside the lock.
 */
#include "platform/GlobalPool.h"

#include "foundation/concurrency/Mutex.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <thread>
#include <vector>

namespace quantelo {

namespace {

class Pool {
public:
    explicit Pool(unsigned threads) {
        for (unsigned i = 0; i < threads; ++i) {
            std::thread([this] { run(); }).detach();
        }
    }

    void post(Task task) {
        {
            MutexLock lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        wake_.notify_one();
    }

private:
    void run() {
        for (;;) {
            Task task;
            {
                MutexLock lock(mutex_);
                // Tested again after each wake-up, since another worker may have taken the task or
                // the wake-up may be spurious.
                while (tasks_.empty()) {
                    lock.wait(wake_);
                }
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
            // An exception that left the thread's function would end the whole process.
            try {
                task();
            } catch (const std::exception& error) {
                std::fprintf(stderr, "quantelo: uncaught exception in the global pool: %s\n", error.what());
            } catch (...) {
                std::fprintf(stderr, "quantelo: uncaught exception in the global pool\n");
            }
        }
    }

    Mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> tasks_ GUARDED_BY(mutex_);
};

} // namespace

// An empty task is dropped. The pool has half the hardware threads, held between 2 and 4: 6 give
// 3, 16 give 4, and an unknown count (0) gives 2.
void dispatchGlobal(Task task) {
    if (!task) {
        return;
    }
    // Never destroyed: its threads run until the process ends.
    static Pool* pool = new Pool(std::max(2u, std::min(4u, std::thread::hardware_concurrency() / 2)));
    pool->post(std::move(task));
}

} // namespace quantelo
