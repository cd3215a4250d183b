/*
 * A block is one heap allocation with the header first and the cell storage right behind it, and a
 * thread-local pointer, swapped by nested scopes, names the block in use.
 */
#include "tables/engine/model/CellBlock.h"

#include <cstdint>

namespace quantelo {

namespace {

thread_local CellBlock* currentBlock = nullptr;

constexpr std::size_t kAlignment = alignof(std::max_align_t);

} // namespace

CellBlock* CellBlock::make(std::size_t bytes) {
    void* memory = ::operator new(sizeof(CellBlock) + bytes);
    return new (memory) CellBlock(bytes);
}

void* CellBlock::allocate(std::size_t bytes, std::size_t alignment) {
    const auto base = reinterpret_cast<std::uintptr_t>(data());
    // Rounds up to the next multiple of alignment, a power of two: with base 0x1000, used_ 20 and
    // alignment 8, start is offset 24, and 40 bytes end at 64.
    const std::uintptr_t start = (base + used_ + alignment - 1) & ~(std::uintptr_t(alignment) - 1);
    const std::size_t end = static_cast<std::size_t>(start - base) + bytes;
    if (alignment > kAlignment || end > capacity_) {
        return nullptr;
    }
    used_ = end;
    return reinterpret_cast<void*>(start);
}

void CellBlock::destroy() {
    this->~CellBlock();
    ::operator delete(static_cast<void*>(this));
}

CellBlock* CellBlock::current() { return currentBlock; }

ScopedCellBlock::ScopedCellBlock(CellBlock* block) : previous_(currentBlock) { currentBlock = block; }

ScopedCellBlock::~ScopedCellBlock() { currentBlock = previous_; }

} // namespace quantelo
