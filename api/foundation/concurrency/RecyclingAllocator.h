#pragma once

// An allocator for records that one road makes and drops at a high rate: the
// live quote snapshot of every market-data message, the typed message of every
// received quote. A released block goes on a free list of blocks of its size
// and alignment, and the next record of that size takes it instead of asking
// the heap.
//
// Threads: any thread may release a block (a snapshot is often dropped by a
// reader). A thread keeps the blocks it releases on a list of its own, up to
// kMostKept, with no atomic operation (a road that makes and drops its
// records on one thread recycles them at the cost of a few stores); past that
// it pushes them on the shared list, one compare-and-swap with release order.
// A thread that allocates takes blocks from its own list, and when that is
// empty takes the whole shared list at once (one exchange with acquire order):
// the only operations on the shared list are pushes and a take-all, so the
// list has no ABA problem. A thread's own list goes back to the shared one
// when the thread ends. The free lists hold at most what was once in use at
// the same time.
//
// Under AddressSanitizer blocks go back to the heap as usual, so that a use
// after release is still found.

#include <atomic>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define QUANTELO_RECYCLE_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUANTELO_RECYCLE_BLOCKS 0
#endif
#endif
#ifndef QUANTELO_RECYCLE_BLOCKS
#define QUANTELO_RECYCLE_BLOCKS 1
#endif

namespace quantelo {

namespace recycling {

template <std::size_t Size, std::size_t Align>
class BlockPool {
public:
    static void* take() {
#if QUANTELO_RECYCLE_BLOCKS
        Local& local = localList();
        if (local.head == nullptr && !local.closed) {
            local.head = shared().exchange(nullptr, std::memory_order_acquire);
            if (local.head != nullptr)
                flushAtExit(local);
        }
        if (Node* node = local.head) {
            local.head = node->next;
            local.kept -= local.kept != 0;
            return node;
        }
#endif
        if constexpr (kAlign > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            return ::operator new (kBytes, std::align_val_t{kAlign});
        } else {
            return ::operator new(kBytes);
        }
    }

    static void give(void* block) noexcept {
#if QUANTELO_RECYCLE_BLOCKS
        Node* node = ::new (block) Node{nullptr};
        Local& local = localList();
        if (local.kept < kMostKept && !local.closed) {
            flushAtExit(local);
            node->next = local.head;
            local.head = node;
            ++local.kept;
            return;
        }
        push(node, node);
#else
        if constexpr (kAlign > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
            ::operator delete (block, std::align_val_t{kAlign});
        } else {
            ::operator delete(block);
        }
#endif
    }

private:
    struct Node {
        Node* next;
    };
    static constexpr std::size_t kAlign = Align < alignof(Node) ? alignof(Node) : Align;
    static constexpr std::size_t kBytes = Size < sizeof(Node) ? sizeof(Node) : Size;

    // Pushes the chain first … last onto the shared list.
    static void push(Node* first, Node* last) noexcept {
        auto& head = shared();
        Node* top = head.load(std::memory_order_relaxed);
        do {
            last->next = top;
        } while (
            !head.compare_exchange_weak(top, first, std::memory_order_release, std::memory_order_relaxed));
    }

    // Never destroyed: blocks are released up to the very end of the process.
    static std::atomic<Node*>& shared() noexcept {
        static auto* head = new std::atomic<Node*>(nullptr);
        return *head;
    }

    // The thread's own list. Constant-initialised and never destroyed, so
    // that it can be used while the thread's other objects are destroyed; its
    // blocks go to the shared list when the thread ends (flushAtExit), and
    // after that every release goes there too.
    struct Local {
        Node* head = nullptr;
        std::size_t kept = 0; // blocks released to this list, at most kMostKept
        bool flushes = false; // flushAtExit is registered
        bool closed = false;  // flushed: the thread is ending
    };
    // A thread keeps up to this many blocks it released itself without an
    // atomic operation; a thread that only releases holds no more than these.
    static constexpr std::size_t kMostKept = 64;
    static Local& localList() noexcept {
        thread_local constinit Local local;
        return local;
    }
    // Hands the thread's list to the shared one when the thread ends
    // (registered before a thread's list first holds a block).
    static void flushAtExit(Local& local) noexcept {
        if (local.flushes)
            return;
        local.flushes = true;
        struct Flush {
            ~Flush() {
                Local& list = localList();
                list.closed = true;
                Node* first = std::exchange(list.head, nullptr);
                if (first == nullptr)
                    return;
                Node* last = first;
                while (last->next != nullptr)
                    last = last->next;
                push(first, last);
            }
        };
        thread_local Flush flush;
        (void)flush;
    }
};

} // namespace recycling

template <class T>
class RecyclingAllocator {
public:
    using value_type = T;

    RecyclingAllocator() noexcept = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n != 1) {
            return std::allocator<T>().allocate(n);
        }
        return static_cast<T*>(recycling::BlockPool<sizeof(T), alignof(T)>::take());
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n != 1) {
            std::allocator<T>().deallocate(p, n);
            return;
        }
        recycling::BlockPool<sizeof(T), alignof(T)>::give(p);
    }

    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept {
        return true;
    }
};

// A record of T in a recycled block, shared as make_shared would.
template <class T, class... Args>
std::shared_ptr<T> makeRecycled(Args&&... args) {
    return std::allocate_shared<T>(RecyclingAllocator<T>(), std::forward<Args>(args)...);
}

} // namespace quantelo
