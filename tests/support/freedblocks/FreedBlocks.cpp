#include "support/freedblocks/FreedBlocks.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace quantelo::test {

namespace {

thread_local FreedBlocksWatch* tWatch = nullptr;
// Set while a watch searches a block: what it calls frees nothing watched.
thread_local bool tSearching = false;
// The watch of every thread: set and cleared under the lock, which a search
// holds, so a watch ends only once no thread searches for it.
std::atomic<FreedBlocksWatch*> gEvery{nullptr};
std::mutex gEveryLock;

} // namespace

bool holdsPartOf(std::string_view bytes, std::string_view secret, std::size_t run) {
    if (secret.empty()) {
        return false;
    }
    const std::size_t length = std::min(run, secret.size());
    for (std::size_t start = 0; start + length <= secret.size(); ++start) {
        if (bytes.find(secret.substr(start, length)) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

FreedBlocksWatch::FreedBlocksWatch(std::initializer_list<std::string_view> secrets, std::size_t run,
                                   Threads threads)
    : FreedBlocksWatch(std::vector<std::string_view>(secrets), run, threads) {}

FreedBlocksWatch::FreedBlocksWatch(const std::vector<std::string_view>& secrets, std::size_t run,
                                   Threads threads)
    : secrets_(secrets), run_(run), threads_(threads) {
    if (threads_ == Threads::every) {
        const std::lock_guard<std::mutex> lock(gEveryLock);
        gEvery.store(this);
    } else {
        outer_ = tWatch;
        tWatch = this;
    }
}

FreedBlocksWatch::~FreedBlocksWatch() {
    if (threads_ == Threads::every) {
        const std::lock_guard<std::mutex> lock(gEveryLock);
        gEvery.store(nullptr);
    } else {
        tWatch = outer_;
    }
}

void FreedBlocksWatch::leaveOut(std::thread::id thread) {
    // Only the watch's maker writes the list: it is copied without the lock,
    // and what it allocates and frees is done outside it (a free takes it).
    std::vector<std::thread::id> threads(leftOut_);
    threads.push_back(thread);
    {
        const std::lock_guard<std::mutex> lock(gEveryLock);
        leftOut_.swap(threads);
    }
}

bool FreedBlocksWatch::watches(std::thread::id thread) const noexcept {
    return std::find(leftOut_.begin(), leftOut_.end(), thread) == leftOut_.end();
}

void FreedBlocksWatch::noteFreed(const void* block, std::size_t size) noexcept {
    if (tSearching || block == nullptr) {
        return;
    }
    if (FreedBlocksWatch* watch = tWatch) {
        watch->search(block, size);
        return;
    }
    if (gEvery.load() == nullptr) {
        return;
    }
    const std::lock_guard<std::mutex> lock(gEveryLock);
    if (FreedBlocksWatch* watch = gEvery.load();
        watch != nullptr && watch->watches(std::this_thread::get_id())) {
        watch->search(block, size);
    }
}

void FreedBlocksWatch::search(const void* block, std::size_t size) noexcept {
    tSearching = true;
    ++freed_;
    const std::string_view bytes(static_cast<const char*>(block), size);
    for (const std::string_view secret : secrets_) {
        if (holdsPartOf(bytes, secret, run_)) {
            ++holding_;
            break;
        }
    }
    tSearching = false;
}

} // namespace quantelo::test
