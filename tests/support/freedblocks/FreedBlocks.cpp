#include "support/freedblocks/FreedBlocks.h"

#include <cstring>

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
