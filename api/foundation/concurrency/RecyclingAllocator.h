#pragma once

// An allocator for records that one road makes and drops at a high rate: the
// live quote snapshot of every market-data message, the typed message of every
// received quote. A released block goes on a free list of blocks of its size
// and alignment, and the next record of that size takes it instead of asking
// the heap.
//
// Threads: any thread may release a block (a snapshot is often dropped by a
// reader); pushing it is one compare-and-swap with release order. A thread that
// allocates takes blocks from a list of its own, and when that is empty takes
// the whole shared list at once (one exchange with acquire order): the only
// operations on the shared list are pushes and a take-all, so the list has no
// ABA problem. A thread's own list goes back to the shared one when the thread
// ends. The free lists hold at most what was once in use at the same time.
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
        if (local.head == nullptr) {
            local.head = shared().exchange(nullptr, std::memory_order_acquire);
        }
        if (Node* node = local.head) {
            local.head = node->next;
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
        push(::new (block) Node{nullptr}, static_cast<Node*>(block));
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

    struct Local {
        Node* head = nullptr;
        ~Local() {
            if (head == nullptr) {
                return;
            }
            Node* last = head;
            while (last->next != nullptr) {
                last = last->next;
            }
            push(head, last);
        }
    };
    static Local& localList() noexcept {
        thread_local Local local;
        return local;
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
