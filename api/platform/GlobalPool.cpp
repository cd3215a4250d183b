#include "platform/GlobalPool.h"

#include "foundation/concurrency/Mutex.h"
#include "platform/LibraryShutdown.h"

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
        MutexLock lock(mutex_);
        if (!LibraryShutdown::addStop([this] { stop(); })) {
            stopping_ = true;
            return;
        }
        for (unsigned i = 0; i < threads; ++i) {
            threads_.emplace_back([this] { run(); });
        }
    }

    void post(Task task) {
        {
            MutexLock lock(mutex_);
            if (stopping_) {
                return; // the library has shut down
            }
            tasks_.push_back(std::move(task));
        }
        wake_.notify_one();
    }

private:
    // The library's shutdown: items already posted still run, later ones are
    // dropped, and the workers end.
    void stop() {
        std::vector<std::thread> threads;
        {
            MutexLock lock(mutex_);
            stopping_ = true;
            threads.swap(threads_);
        }
        wake_.notify_all();
        for (auto& thread : threads) {
            if (thread.get_id() == std::this_thread::get_id()) {
                thread.detach();
            } else {
                thread.join();
            }
        }
    }

    void run() {
        for (;;) {
            Task task;
            {
                MutexLock lock(mutex_);
                while (tasks_.empty() && !stopping_) {
                    lock.wait(wake_);
                }
                if (tasks_.empty()) {
                    return;
                }
                task = std::move(tasks_.front());
                tasks_.pop_front();
            }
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
    bool stopping_ GUARDED_BY(mutex_) = false;
    std::vector<std::thread> threads_ GUARDED_BY(mutex_);
};

} // namespace

void dispatchGlobal(Task task) {
    if (!task) {
        return;
    }
    // Never destroyed: posts may come up to the very end; the library's
    // shutdown ends its threads.
    static Pool* pool = new Pool(std::max(2u, std::min(4u, std::thread::hardware_concurrency() / 2)));
    pool->post(std::move(task));
}

} // namespace quantelo
