#include "support/freedblocks/FreedBlocks.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include <malloc.h>

// Every block the program gives back is shown to the watches first: free,
// the block a realloc leaves, operator delete in each of its forms (which
// end in free). Without a sanitizer the program's own malloc, the aligned
// forms, realloc and free stand in front of the C library's, for every
// library it loads (Qt frees its texts' buffers with free). Under
// AddressSanitizer, whose allocator stands in front already, its free hook
// is called with the block still whole, and its allocation hook zeroes each
// new block before a realloc copies into it.
//
// Under ThreadSanitizer nothing is installed and a watch sees no block (the
// tests that read one skip): its allocator hands reused blocks out as they
// were, and its allocation hook runs after a realloc's copy, so a new block
// cannot be zeroed and a search would find what an earlier block left.

#if defined(__SANITIZE_THREAD__)
#define QUANTELO_FREED_BLOCKS_NONE 1
#elif defined(__SANITIZE_ADDRESS__)
#define QUANTELO_FREED_BLOCKS_HOOK 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUANTELO_FREED_BLOCKS_NONE 1
#elif __has_feature(address_sanitizer)
#define QUANTELO_FREED_BLOCKS_HOOK 1
#endif
#endif

#if defined(QUANTELO_FREED_BLOCKS_NONE)

#elif defined(QUANTELO_FREED_BLOCKS_HOOK)

// The sanitizer's allocator interface (sanitizer/allocator_interface.h,
// which not every compiler installs).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*allocated)(const volatile void*, std::size_t),
                                              void (*freed)(const volatile void*));
int __sanitizer_get_ownership(const volatile void* block);
std::size_t __sanitizer_get_allocated_size(const volatile void* block);
}

namespace {

// A new block is zeroed, before a realloc copies into it: what a search
// finds in it when it is freed was written while it lived, not left by a
// block before it.
void allocated(const volatile void* block, std::size_t size) {
    if (block != nullptr) {
        std::memset(const_cast<void*>(block), 0, size);
    }
}

void freed(const volatile void* block) {
    if (block != nullptr && __sanitizer_get_ownership(block) != 0) {
        quantelo::test::FreedBlocksWatch::noteFreed(const_cast<const void*>(block),
                                                    __sanitizer_get_allocated_size(block));
    }
}

[[maybe_unused]] const int installed = __sanitizer_install_malloc_and_free_hooks(allocated, freed);

} // namespace

#else

// The C library's own entry points, which the program's stand in front of.
extern "C" void* __libc_malloc(std::size_t size);
extern "C" void* __libc_memalign(std::size_t alignment, std::size_t size);
extern "C" void __libc_free(void* block);

namespace {

void noteFreed(void* block) noexcept {
    if (block != nullptr) {
        quantelo::test::FreedBlocksWatch::noteFreed(block, ::malloc_usable_size(block));
    }
}

// A new block is zeroed whole: what a search finds in it when it is freed
// was written while it lived, not left by a block before it. A block the C
// library maps on its own (the mapped bit of the size word before it) comes
// zeroed from the kernel and is never handed out again: left untouched, its
// pages are not made resident.
void* zeroed(void* block) noexcept {
    constexpr std::size_t kMapped = 0x2;
    if (block != nullptr && (static_cast<const std::size_t*>(block)[-1] & kMapped) == 0) {
        std::memset(block, 0, ::malloc_usable_size(block));
    }
    return block;
}

void* allocate(std::size_t size) {
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    void* block = nullptr;
    if (::posix_memalign(&block, align < sizeof(void*) ? sizeof(void*) : align, size == 0 ? 1 : size) == 0) {
        return block;
    }
    throw std::bad_alloc();
}

} // namespace

extern "C" {

void* malloc(std::size_t size) noexcept { return zeroed(__libc_malloc(size)); }

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    return zeroed(__libc_memalign(alignment, size));
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return memalign(alignment, size); }

int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) {
        return EINVAL;
    }
    void* const made = memalign(alignment, size);
    if (made == nullptr) {
        return ENOMEM;
    }
    *block = made;
    return 0;
}

void free(void* block) noexcept {
    noteFreed(block);
    __libc_free(block);
}

// A block that grows or shrinks always moves: the one it leaves is seen
// whole before it goes, as a block freed in place of a move would be.
void* realloc(void* block, std::size_t size) noexcept {
    if (block == nullptr) {
        return malloc(size);
    }
    if (size == 0) {
        free(block);
        return nullptr;
    }
    void* const moved = malloc(size);
    if (moved == nullptr) {
        return nullptr;
    }
    const std::size_t held = ::malloc_usable_size(block);
    std::memcpy(moved, block, held < size ? held : size);
    free(block);
    return moved;
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept {
    std::size_t total = 0;
    if (__builtin_mul_overflow(count, size, &total)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, total);
}

} // extern "C"

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return allocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
    return operator new(size, alignment, tag);
}
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, std::size_t) noexcept { free(block); }
void operator delete[](void* block, std::size_t) noexcept { free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { free(block); }
void operator delete(void* block, std::align_val_t) noexcept { free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { free(block); }

#endif
