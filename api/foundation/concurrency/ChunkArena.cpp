#include "foundation/concurrency/ChunkArena.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace quantelo {

namespace {

// Before each record: the chunk it lies in, padded to the records' alignment.
constexpr std::size_t kChunkArenaHeader = ChunkArena::kAlignment;
static_assert(sizeof(void*) <= kChunkArenaHeader);

constexpr std::size_t chunkArenaRoundUp(std::size_t bytes) {
    return (bytes + kChunkArenaHeader - 1) / kChunkArenaHeader * kChunkArenaHeader;
}

} // namespace

struct alignas(ChunkArena::kAlignment) ChunkArena::Chunk {
    // One hold per live record, and one for the arena while the chunk is its current one.
    std::atomic<std::size_t> holds{1};
    std::size_t used = 0;
    std::size_t size = 0;

    std::byte* data() { return reinterpret_cast<std::byte*>(this + 1); }
};

ChunkArena::ChunkArena(std::size_t chunkBytes) : chunkBytes_(chunkArenaRoundUp(chunkBytes)) {}

ChunkArena::~ChunkArena() {
    if (current_) {
        dropHold(current_);
    }
}

void* ChunkArena::allocate(std::size_t bytes, std::size_t alignment) {
    const std::size_t need = kChunkArenaHeader + chunkArenaRoundUp(bytes);
    if (alignment > kChunkArenaHeader || need > chunkBytes_ / 4) {
        // Its own chunk, held by the record alone, with room to align it.
        const std::size_t slack = alignment > kChunkArenaHeader ? alignment : 0;
        Chunk* own = newChunk(need + slack);
        std::size_t offset = 0;
        if (slack != 0) {
            const auto start = reinterpret_cast<std::uintptr_t>(own->data()) + kChunkArenaHeader;
            offset = (alignment - start % alignment) % alignment;
        }
        own->used = offset + need;
        return place(own, offset);
    }
    if (!current_ || current_->used + need > current_->size) {
        if (current_) {
            dropHold(current_);
        }
        current_ = newChunk(chunkBytes_);
    }
    const std::size_t offset = current_->used;
    current_->used += need;
    current_->holds.fetch_add(1, std::memory_order_relaxed);
    return place(current_, offset);
}

void ChunkArena::release(void* memory) noexcept {
    Chunk* chunk = nullptr;
    std::memcpy(&chunk, static_cast<std::byte*>(memory) - kChunkArenaHeader, sizeof chunk);
    dropHold(chunk);
}

ChunkArena::Chunk* ChunkArena::newChunk(std::size_t size) {
    // A chunk comes from operator new, and its records start right after it:
    // both keep the alignment handed out.
    static_assert(kAlignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    static_assert(sizeof(Chunk) % kAlignment == 0);
    void* raw = ::operator new(sizeof(Chunk) + size);
    auto* chunk = new (raw) Chunk;
    chunk->size = size;
    return chunk;
}

void ChunkArena::dropHold(Chunk* chunk) noexcept {
    if (chunk->holds.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        chunk->~Chunk();
        ::operator delete(static_cast<void*>(chunk));
    }
}

void* ChunkArena::place(Chunk* chunk, std::size_t offset) {
    std::byte* at = chunk->data() + offset;
    std::memcpy(at, &chunk, sizeof chunk);
    return at + kChunkArenaHeader;
}

} // namespace quantelo
