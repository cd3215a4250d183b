#pragma once

// What the blocks a thread frees still hold: while a FreedBlocksWatch lives,
// every block the thread gives back is searched for the watched texts before
// it goes to the allocator: free (every library's, Qt's buffers included),
// the block a realloc leaves, operator delete in each form. The program's
// allocation functions (FreedBlocksAllocation.cpp, linked into the programs
// that use it) stand in front of the C library's; under AddressSanitizer the
// sanitizer's hooks show the blocks instead. Each new block is zeroed, so a
// search finds only what the block held while it lived; no freed memory is
// read afterwards. Not in ThreadSanitizer builds, whose allocator leaves no
// way to zero a new block: there a watch sees no block (freed() stays 0).
//
// Beside it, OwnedStorage gives a test storage of its own for one object,
// whose bytes it may read before, during and after the object's lifetime.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <new>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace quantelo::test {

// Whether the bytes hold a run of `run` characters of the secret (or the
// whole of a shorter one): what a partial overwrite leaves is found too.
bool holdsPartOf(std::string_view bytes, std::string_view secret, std::size_t run = 4);

class FreedBlocksWatch {
public:
    // Which threads' freed blocks the watch sees: the one that made it, or
    // every thread that has no watch of its own (the library's queues and
    // network thread); one watch of every thread at a time.
    enum class Threads { thisOne, every };

    // The secrets' characters stay the caller's, alive while the watch is.
    explicit FreedBlocksWatch(std::initializer_list<std::string_view> secrets, std::size_t run = 4,
                              Threads threads = Threads::thisOne);
    explicit FreedBlocksWatch(const std::vector<std::string_view>& secrets, std::size_t run = 4,
                              Threads threads = Threads::thisOne);
    ~FreedBlocksWatch();
    FreedBlocksWatch(const FreedBlocksWatch&) = delete;
    FreedBlocksWatch& operator=(const FreedBlocksWatch&) = delete;

    // A watch of every thread leaves this one out (a simulator's thread,
    // whose copies of a secret are the platform's, not the terminal's). Called
    // before the threads it names free anything the test reads.
    void leaveOut(std::thread::id thread);

    // Blocks freed since the watch began, on the threads it watches.
    std::size_t freed() const { return freed_; }
    // Those among them that held a part of a secret when freed.
    std::size_t holding() const { return holding_; }

    // Called by every free, with the block still allocated.
    static void noteFreed(const void* block, std::size_t size) noexcept;

private:
    void search(const void* block, std::size_t size) noexcept;

    bool watches(std::thread::id thread) const noexcept;

    std::vector<std::string_view> secrets_;
    std::vector<std::thread::id> leftOut_;
    std::size_t run_;
    Threads threads_;
    std::atomic<std::size_t> freed_ = 0;
    std::atomic<std::size_t> holding_ = 0;
    FreedBlocksWatch* outer_ = nullptr;
};

// Storage of the test's own for one T, made and destroyed explicitly.
template <class T>
class OwnedStorage {
public:
    OwnedStorage() { std::fill(std::begin(bytes_), std::end(bytes_), std::byte{0}); }
    ~OwnedStorage() { destroy(); }
    OwnedStorage(const OwnedStorage&) = delete;
    OwnedStorage& operator=(const OwnedStorage&) = delete;

    template <class... Arguments>
    T& make(Arguments&&... arguments) {
        destroy();
        object_ = ::new (static_cast<void*>(bytes_)) T(std::forward<Arguments>(arguments)...);
        return *object_;
    }
    void destroy() {
        if (object_ != nullptr) {
            object_->~T();
            object_ = nullptr;
        }
    }
    T& operator*() const { return *object_; }
    T* operator->() const { return object_; }

    // The storage's bytes as they stand, the object's or what it left.
    std::string_view bytes() const {
        return std::string_view(reinterpret_cast<const char*>(bytes_), sizeof(T));
    }

private:
    alignas(T) std::byte bytes_[sizeof(T)];
    T* object_ = nullptr;
};

} // namespace quantelo::test
