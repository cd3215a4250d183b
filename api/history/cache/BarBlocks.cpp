#include "history/cache/BarBlocks.h"

#include "foundation/concurrency/Mutex.h"
#include "foundation/concurrency/RecyclingAllocator.h"

#include <vector>

namespace quantelo {

namespace {

// Released bar blocks kept for the next history load, up to a fixed amount
// of memory; beyond it they go back to the heap. Any thread may release a
// block (the last holder of a bar drops it), so the store takes a lock, once
// per block of bars. Under AddressSanitizer nothing is kept, so that a use
// after release is still found.
class KeptBarBlocks {
public:
    explicit KeptBarBlocks(std::size_t blockBytes)
        : blockBytes_(blockBytes), capacity_(BarBlock::kKeptBytes / blockBytes) {}

    void* take() {
#if QUANTELO_RECYCLE_BLOCKS
        {
            MutexLock lock(mutex_);
            if (!kept_.empty()) {
                void* block = kept_.back();
                kept_.pop_back();
                return block;
            }
        }
#endif
        return ::operator new(blockBytes_);
    }

    void give(void* block) noexcept {
#if QUANTELO_RECYCLE_BLOCKS
        {
            MutexLock lock(mutex_);
            if (kept_.size() < capacity_) {
                if (kept_.capacity() == 0)
                    kept_.reserve(capacity_);
                kept_.push_back(block);
                return;
            }
        }
#endif
        ::operator delete(block);
    }

private:
    const std::size_t blockBytes_;
    const std::size_t capacity_;
    Mutex mutex_;
    std::vector<void*> kept_ GUARDED_BY(mutex_);
};

// Blocks are released up to the very end of the process, so the store is
// never destroyed.
template <std::size_t Bytes>
KeptBarBlocks& keptBarBlocks() {
    static auto* kept = new KeptBarBlocks(Bytes);
    return *kept;
}

// Hands allocate_shared its one allocation (the block and its reference
// count) from the kept blocks.
template <class T>
struct KeptBarBlockAllocator {
    using value_type = T;

    KeptBarBlockAllocator() noexcept = default;
    template <class U>
    KeptBarBlockAllocator(const KeptBarBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n != 1)
            return std::allocator<T>().allocate(n);
        return static_cast<T*>(keptBarBlocks<sizeof(T)>().take());
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n != 1) {
            std::allocator<T>().deallocate(p, n);
            return;
        }
        keptBarBlocks<sizeof(T)>().give(p);
    }

    template <class U>
    bool operator==(const KeptBarBlockAllocator<U>&) const noexcept {
        return true;
    }
};

} // namespace

std::shared_ptr<BarBlock> BarBlock::make() {
    return std::allocate_shared<BarBlock>(KeptBarBlockAllocator<BarBlock>());
}

} // namespace quantelo
