#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace quantelo {

// A zstd container that states no (or a zero) content size or does not
// decompress. Carries the zstd library's error code and text; it is not a
// MessageCoderError.
class ZstdError : public std::runtime_error {
public:
    ZstdError(size_t code, const std::string& text) : std::runtime_error("zstd: " + text), code_(code) {}
    // The zstd error code (ZSTD_getErrorCode style), 0 when the frame was
    // readable but its stated size was missing or zero.
    size_t code() const noexcept { return code_; }

private:
    size_t code_;
};

} // namespace quantelo
