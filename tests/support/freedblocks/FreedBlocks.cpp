#include "support/freedblocks/FreedBlocks.h"

#include <cstdlib>
#include <cstring>

#include <malloc.h>

namespace quantelo::test {

namespace {

thread_local FreedBlocksWatch* tWatch = nullptr;
// Set while a watch searches a block: what it calls frees nothing watched.
thread_local bool tSearching = false;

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

FreedBlocksWatch::FreedBlocksWatch(std::initializer_list<std::string_view> secrets, std::size_t run)
    : secrets_(secrets), run_(run), outer_(tWatch) {
    tWatch = this;
}

FreedBlocksWatch::~FreedBlocksWatch() { tWatch = outer_; }

void FreedBlocksWatch::noteFreed(const void* block, std::size_t size) noexcept {
    FreedBlocksWatch* watch = tWatch;
    if (watch == nullptr || tSearching || block == nullptr) {
        return;
    }
    tSearching = true;
    ++watch->freed_;
    const std::string_view bytes(static_cast<const char*>(block), size);
    for (const std::string_view secret : watch->secrets_) {
        if (holdsPartOf(bytes, secret, watch->run_)) {
            ++watch->holding_;
            break;
        }
    }
    tSearching = false;
}

} // namespace quantelo::test

// The program's allocation functions: malloc and free, every freed block
// shown to the thread's watch first.

namespace {

void* allocate(std::size_t size) {
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void release(void* block) noexcept {
    if (block != nullptr) {
        quantelo::test::FreedBlocksWatch::noteFreed(block, ::malloc_usable_size(block));
    }
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
