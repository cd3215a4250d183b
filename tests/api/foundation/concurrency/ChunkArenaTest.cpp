/*
 * Allocates shared records from an arena that is destroyed before them, then checks that they stay
 * readable, aligned and released exactly once. The records fill themselves with a pattern made
 * from their id, so memory handed out twice shows as a damaged neighbour, and a global counter
 * tells how many are alive. Both tests expect that counter to return to zero, so a record left
 * over from one would upset the other.
 */
#include "foundation/concurrency/ChunkArena.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quantelo {
namespace {

// Atomic because the second test destroys records on several threads at once.
std::atomic<int> chunkArenaTestLive{0};

// A record that counts its lives and checks its bytes are its own.
template <std::size_t Bytes, std::size_t Alignment = alignof(std::max_align_t)>
struct alignas(Alignment) ChunkArenaTestRecord {
    explicit ChunkArenaTestRecord(int id) : id(id), text("record " + std::to_string(id)) {
        // Only the low byte of the id fits: record 299 is filled with 43, and intact makes the
        // same conversion. The text tells apart ids that share a byte.
        bytes.fill(static_cast<unsigned char>(id));
        ++chunkArenaTestLive;
    }
    ~ChunkArenaTestRecord() { --chunkArenaTestLive; }
    bool intact() const {
        for (const auto byte : bytes) {
            if (byte != static_cast<unsigned char>(id)) {
                return false;
            }
        }
        return text == "record " + std::to_string(id);
    }

    int id;
    std::string text;
    std::array<unsigned char, Bytes> bytes{};
};

TEST(ChunkArenaTest, RecordsOfEverySizeStayIntactAndAlignedAndOutliveTheArena) {
    std::vector<std::shared_ptr<const ChunkArenaTestRecord<200>>> small;
    std::vector<std::shared_ptr<const ChunkArenaTestRecord<40'000>>> large; // a chunk each
    std::vector<std::shared_ptr<const ChunkArenaTestRecord<8, 64>>> overAligned;
    {
        ChunkArena arena(4'096);
        for (int i = 0; i < 300; ++i) {
            small.push_back(std::allocate_shared<ChunkArenaTestRecord<200>>(
                arena.allocator<ChunkArenaTestRecord<200>>(), i));
            // True for 0, 50, 100, 150, 200 and 250, so six large and six over-aligned records
            // fall between the small ones: 300 + 6 + 6 = 312 alive.
            if (i % 50 == 0) {
                large.push_back(std::allocate_shared<ChunkArenaTestRecord<40'000>>(
                    arena.allocator<ChunkArenaTestRecord<40'000>>(), i));
                overAligned.push_back(std::allocate_shared<ChunkArenaTestRecord<8, 64>>(
                    arena.allocator<ChunkArenaTestRecord<8, 64>>(), i));
            }
        }
    }
    EXPECT_EQ(chunkArenaTestLive.load(), 312);
    for (const auto& record : small) {
        EXPECT_TRUE(record->intact());
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(record.get()) % alignof(std::max_align_t), 0u);
    }
    for (const auto& record : large) {
        EXPECT_TRUE(record->intact());
    }
    for (const auto& record : overAligned) {
        EXPECT_TRUE(record->intact());
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(record.get()) % 64, 0u);
    }
    // Weak pointers keep a record's memory (not its value) until they go.
    const std::weak_ptr<const ChunkArenaTestRecord<200>> watcher = small[7];
    // The watcher still refers to one record after this, but the counter must reach zero all the
    // same, since a weak pointer does not delay the destructor.
    small.clear();
    large.clear();
    overAligned.clear();
    EXPECT_TRUE(watcher.expired());
    EXPECT_EQ(chunkArenaTestLive.load(), 0);
}

TEST(ChunkArenaTest, RecordsOfOneChunkMayBeReleasedOnSeveralThreadsAtOnce) {
    constexpr int kThreads = 4;
    std::array<std::vector<std::shared_ptr<const ChunkArenaTestRecord<100>>>, kThreads> shares;
    {
        ChunkArena arena(2'048); // about ten records a chunk: neighbours go to different threads
        for (int i = 0; i < 4'000; ++i) {
            // Deals the records out in turn, 1'000 to each thread, so records allocated one after
            // another are released by different threads.
            shares[static_cast<std::size_t>(i % kThreads)].push_back(
                std::allocate_shared<ChunkArenaTestRecord<100>>(arena.allocator<ChunkArenaTestRecord<100>>(),
                                                                i));
        }
    }
    std::vector<std::thread> threads;
    for (auto& share : shares) {
        // The arena is already gone here, so the last release in a chunk can come from whichever
        // thread happens to finish with it.
        threads.emplace_back([&share] { share.clear(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(chunkArenaTestLive.load(), 0);
}

} // namespace
} // namespace quantelo
