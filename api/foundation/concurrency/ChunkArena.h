#pragma once

#include <atomic>
#include <cstddef>

namespace quantelo {

// Memory for many shared records made one after another (std::allocate_shared
// with an allocator of the arena): taken from chunks of some tens of
// kilobytes instead of a heap block each, so that a bulk build asks the heap,
// and through it the system, for memory dozens of times less often. Each
// record notes its chunk; a chunk is freed when the arena has moved on from it
// and the last record in it is gone, on whichever thread that happens. A
// record that outlives its neighbours keeps their chunk: this suits records
// made, and mostly replaced, in bulk. The arena serves one thread at a time;
// records are released from any thread.
class ChunkArena {
public:
    template <typename T>
    class Allocator {
    public:
        using value_type = T;

        explicit Allocator(ChunkArena& arena) : arena_(&arena) {}
        template <typename U>
        Allocator(const Allocator<U>& other) : arena_(other.arena_) {}

        T* allocate(std::size_t count) {
            return static_cast<T*>(arena_->allocate(count * sizeof(T), alignof(T)));
        }
        // Needs no arena: a record knows its chunk, and may outlive the arena.
        void deallocate(T* memory, std::size_t) noexcept { ChunkArena::release(memory); }

        // Any allocator of any arena releases what any other allocated.
        friend bool operator==(const Allocator&, const Allocator&) { return true; }

    private:
        template <typename U>
        friend class Allocator;
        ChunkArena* arena_;
    };

    // The alignment every allocation gets; one that needs more is given a
    // chunk of its own.
    static constexpr std::size_t kAlignment = 16;

    explicit ChunkArena(std::size_t chunkBytes = 64 * 1024);
    // Lets go of the current chunk; the records made stay.
    ~ChunkArena();
    ChunkArena(const ChunkArena&) = delete;
    ChunkArena& operator=(const ChunkArena&) = delete;

    template <typename T>
    Allocator<T> allocator() {
        return Allocator<T>(*this);
    }

    // Room for `bytes`; a large or over-aligned request gets a chunk of its own.
    void* allocate(std::size_t bytes, std::size_t alignment);
    static void release(void* memory) noexcept;

private:
    struct Chunk;
    static Chunk* newChunk(std::size_t size);
    static void dropHold(Chunk* chunk) noexcept;
    static void* place(Chunk* chunk, std::size_t offset);

    const std::size_t chunkBytes_;
    Chunk* current_ = nullptr;
};

} // namespace quantelo
