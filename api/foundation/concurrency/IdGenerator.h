#pragma once

#include <cstdint>

namespace quantelo {

// The process-wide counter from which every client request id is drawn. Ids
// start at 1, grow by one per call and are never reset; callers on any thread
// get distinct ids. Callers whose message field is 32 bits wide use the id as a
// signed 32-bit value.
class IdGenerator {
public:
    static std::int64_t nextID();

    IdGenerator() = delete;
};

} // namespace quantelo
